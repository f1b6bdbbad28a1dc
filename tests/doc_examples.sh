# Reads the shell examples out of the documents, so that what runs in the
# tests and in CI is what a reader copies. Sourced by tests/shell_examples.sh
# and .ci/run.
#
# An example's command lines stand between two markers:
#   man pages:  .\" example: NAME        ...   .\" end example
#   README.md:  <!-- example: NAME -->   ...   <!-- end example -->
# In a man page the command lines are the .B requests (one argument in
# double quotes, or unquoted words); in the README the lines of the
# indented code block.

# doc_example_names FILE: the names of FILE's examples, one a line.
doc_example_names() {
  sed -n -e 's/^\.\\" example: \(.*\)$/\1/p' -e 's/^<!-- example: \(.*\) -->$/\1/p' "$1"
}

# doc_example FILE NAME: the command lines of FILE's example NAME. Fails
# when there is no such example, or a man page uses an escape it does not
# know (so that what runs is never other than what the page shows).
doc_example() {
  local file=$1 name=$2 lines
  lines=$(awk -v name="$name" '
    $0 == ".\\\" example: " name || $0 == "<!-- example: " name " -->" { inside = 1; found = 1; next }
    $0 == ".\\\" end example" || $0 == "<!-- end example -->" { inside = 0; next }
    inside && /^\.B / {
      line = substr($0, 4)
      if (line ~ /^".*"$/) line = substr(line, 2, length(line) - 2)
      print line
      next
    }
    inside && /^    / { print substr($0, 5); next }
    END { if (!found) exit 1 }' "$file") || { echo "doc_example: no example '$name' in $file" >&2; return 1; }
  case $file in
    *.md) printf '%s\n' "$lines" ;;
    *)
      lines=$(printf '%s\n' "$lines" | sed -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\(dq/"/g')
      case $lines in
        *\\*) echo "doc_example: unknown escape in example '$name' of $file" >&2; return 1 ;;
      esac
      printf '%s\n' "$lines"
      ;;
  esac
}
