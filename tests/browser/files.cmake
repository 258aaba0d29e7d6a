# The browser tests' own files, which the build copies beside the packages
# it installs for them (install_npm_packages.cmake): the harness and
# the fixture that keeps a browser, and a module for each subject.
set(sag_browser_test_files launch.mjs browser.mjs harness.mjs png.mjs run.mjs
    lists.mjs links.mjs served.mjs accessibility.mjs drawing.mjs saving.mjs form_checks.mjs print_test.mjs)
