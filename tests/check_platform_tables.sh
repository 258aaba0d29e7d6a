#!/usr/bin/env bash
# The table of platforms is cmake/toolchains/: one file each, named as Debian
# names the architecture (debian-cross.cmake and Platform/ are not
# platforms). The documents name them too, and must name each: the
# README's sentence of what the programs are tested on, and the guide's
# table of architectures and of the C libraries' agreement.
#
#   check_platform_tables.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
failures=0
platforms=()
for toolchain in "$source_dir"/cmake/toolchains/*.cmake; do
    name=$(basename "$toolchain" .cmake)
    [ "$name" = debian-cross ] || platforms+=("$name")
done

# Names the section SECTION of DOC (a heading of any level) must hold, in
# backquotes, for every platform.
check() {
    local doc=$1 section=$2 text name
    text=$(awk -v section="$section" '
        /^#+ / { heading = $0; sub(/^#+ /, "", heading); inside = (heading == section); next }
        inside' "$source_dir/$doc")
    if [ -z "$text" ]; then
        echo "$doc has no section \"$section\""
        failures=$((failures + 1))
        return
    fi
    for name in "${platforms[@]}"; do
        if ! grep -qF "\`$name\`" <<<"$text"; then
            echo "$doc, \"$section\", does not name the platform \`$name\` of cmake/toolchains/"
            failures=$((failures + 1))
        fi
    done
}
check README.md "What they are for"
check CONTRIBUTING.md "The table of platforms"
check CONTRIBUTING.md "The same numbers on every architecture"
echo "${#platforms[@]} platforms (${platforms[*]}), $failures missing from the documents"
[ "$failures" -eq 0 ]
