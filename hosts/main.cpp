// The `farkle` program: the game in a window, or with --headless the automation interface.
#include <cstdio>

#ifdef FARKLE_HAS_DESKTOP
#include "hosts/desktop/desktop_host.h"
#endif
#include "hosts/headless/headless_host.h"
#include "hosts/headless/options.h"

int main(int argc, char** argv) {
    auto options = parseHostOptions(argc, argv);
    if (!options) return 2;
    resolveDefaultPaths(*options, argv[0]);
    if (options->headless) return runHeadless(*options);
#ifdef FARKLE_HAS_DESKTOP
    return runDesktop(*options);
#else
    // The cross builds have no window host.
    std::fprintf(stderr, "farkle: this build has no window; run it with --headless\n");
    return 2;
#endif
}
