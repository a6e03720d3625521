#include <cstdio>

int main() {
    std::puts("BearBrawl");
    return 0;
}
