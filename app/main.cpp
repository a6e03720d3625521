#include <cstdio>

#include "SupportTools.h"

int main(int argc, char** argv) {
    if (auto code = bb::runSupportTool(argc, argv)) return *code;
    std::puts("BearBrawl");
    return 0;
}
