#!/usr/bin/env bash
# The sources keep the tree's .clang-format (applied to every file once; new code is
# formatted the same way: `git ls-files '*.cpp' '*.h' | xargs clang-format -i`).
# Lists the files that differ and fails; skips when clang-format is not installed.
#
#   tests/app/format_check.sh SOURCE_ROOT
set -euo pipefail
cd "${1:?usage: format_check.sh SOURCE_ROOT}"
format=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$format" ] || { echo "clang-format not found: format check skipped"; exit 77; }
bad=()
while IFS= read -r file; do
    "$format" --style=file --dry-run -Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done < <(git ls-files '*.cpp' '*.h')
if [ ${#bad[@]} -gt 0 ]; then
    echo "not formatted as .clang-format says (${#bad[@]} files; run clang-format -i on them):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "every source file follows .clang-format"
