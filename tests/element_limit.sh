# shellcheck shell=bash
# Sourced by the scripts that run the programs at their element limit, so
# that they take it from the programs instead of writing it out.
#
# element_limit FLATSAG prints the most elements the built flatsag FLATSAG
# lays out: the one number its limit message names, checked against what
# it does, laying out that many elements and refusing one more. Fails,
# saying so on standard error, where the two disagree.
element_limit() {
    local flatsag=$1 limit
    limit=$("$flatsag" 2147483647 0 0 1 0 0 </dev/null | tr -cd 0-9)
    if [[ ! $limit =~ ^[1-9][0-9]{0,8}$ ]]; then
        echo "$flatsag names no element limit in its limit message: \"$("$flatsag" 2147483647 0 0 1 0 0 </dev/null)\"" >&2
        return 1
    fi
    if ! "$flatsag" "$limit" 0 0 1 0 0 </dev/null >/dev/null 2>&1 ||
            "$flatsag" "$((limit + 1))" 0 0 1 0 0 </dev/null >/dev/null 2>&1; then
        echo "$flatsag names $limit elements as its limit, but does not lay out $limit and refuse $((limit + 1))" >&2
        return 1
    fi
    echo "$limit"
}
