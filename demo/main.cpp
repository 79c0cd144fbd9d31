// velmoor-demos: the demonstration program. It takes no command line.
#include <cstdio>
#include <exception>

#include "demo/app/DemoApplication.h"

int main()
{
    try {
        return velmoor::demo::RunApplication();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmoor-demos: %s\n", error.what());
        return 1;
    }
}
