// The `farkle` program: the game in a window, or with --headless the automation interface.
#include <cstdio>

#include "hosts/desktop/desktop_host.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/options.h"

int main(int argc, char** argv) {
    auto options = parseHostOptions(argc, argv);
    if (!options) return 2;
    resolveDefaultPaths(*options, argv[0]);
    if (options->headless) return runHeadless(*options);
    return runDesktop(*options);
}
