# Reads the fenced blocks of a Markdown document by the marks in their info
# strings, never by the headings or the words around them. A shell block
# says whether and how CI runs it:
#
#   ```sh ci=run id=NAME          run as it stands, from the top of the tree
#   ```sh ci=root id=NAME         run as root
#   ```sh ci=home id=NAME         run with a home folder of its own
#   ```sh ci=npm-prefix id=NAME   run with an npm prefix of its own
#   ```sh ci=test id=NAME         run by a test, which finds it by its id
#   ```sh ci=skip reason="WHY"    not run, for the reason given
#
# Blocks that share an id run together, in the order they stand. Any other
# block may carry an id too, for a check that reads it ("```text
# id=NAME").
#
#   awk -v id=NAME -f doc_blocks.awk DOC   the lines of the blocks marked
#                                           id=NAME, without the fence's
#                                           indentation
#   awk -v id=NAME -v language=sh ...      the same, of the shell blocks
#                                           only (what CI runs: never a
#                                           text block, however marked)
#   awk -v list=1 -f doc_blocks.awk DOC    a line for each shell block: its
#                                           line number, a tab, and its
#                                           marks (the info string after
#                                           "sh")
#
# A mark is a whole word of the info string: id=docs is not id=docs-x.
function marked(info, word) { return index(" " info " ", " " word " ") > 0 }
!inside && /^ *```/ {
    inside = 1
    indent = index($0, "`") - 1
    info = substr($0, indent + 4)
    block_language = info
    sub(/ .*/, "", block_language)
    wanted = (id != "" && marked(info, "id=" id) && (language == "" || language == block_language))
    if (list && block_language == "sh") {
        marks = substr(info, length(block_language) + 1)
        sub(/^ +/, "", marks)
        print FNR "\t" marks
    }
    next
}
inside && /^ *```$/ { inside = 0; next }
inside && wanted { print substr($0, indent + 1) }
