// What stands so far: the tree builds and links.
#include <cstdio>

int main() {
    std::printf("Thrumvane: the framework builds.\n");
    return 0;
}
