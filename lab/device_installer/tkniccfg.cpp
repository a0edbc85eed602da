// Stands in for the adapter configuration program, which the co-installer only copies.
#include <cstdio>

int main()
{
    std::puts("This is the lab's stand-in for tkniccfg.");
}
