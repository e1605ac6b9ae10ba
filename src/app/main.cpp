#include <cstdio>

int main() {
    std::puts("tarvello " TARVELLO_VERSION);
    return 0;
}
