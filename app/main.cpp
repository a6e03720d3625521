#include "ShowcaseApp.h"

int main(int argc, char** argv) {
    bb::ShowcaseApp app;
    return app.run(argc, argv);
}
