#!/usr/bin/env bash
# Every shader asset compiles as GLSL ES 3.00 (WebGL2) with the header the GL
# renderer puts in front of it on an ES context, so the browser build draws what
# the desktop build draws. Skipped (77) without glslangValidator (glslang-tools).
#   check_shaders_es.sh SHADER_DIR
set -euo pipefail
dir=${1:?usage: check_shaders_es.sh SHADER_DIR}
command -v glslangValidator >/dev/null || { echo "glslangValidator missing: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=0 failed=0
while IFS= read -r -d '' file; do
  ext=${file##*.}
  out="$work/shader.$ext"
  # "#variant NAME" lines (of the shader and its partner stage) choose variants: each
  # is checked with none and with every HAS<NAME> defined; the renderer strips the lines.
  base=${file%.*}
  variants=$(cat "$base.vert" "$base.frag" 2>/dev/null | sed -n 's/^#variant \([A-Za-z0-9_]*\).*/\1/p' | sort -u)
  all=""
  for v in $variants; do all+="#define HAS$v 1"$'\n'; done
  for defines in "" "$all"; do
    # The header of GlRenderer on ES contexts (keep the two in step).
    printf '#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n%s' "$defines" >"$out"
    grep -v '^#variant ' "$file" >>"$out"
    count=$((count + 1))
    if ! glslangValidator "$out" >"$work/log" 2>&1; then
      failed=$((failed + 1))
      echo "not valid GLSL ES 3.00: ${file#$dir/}${defines:+ (every variant on)}"
      sed 's/^/  /' "$work/log"
    fi
    [ -n "$variants" ] || break
  done
done < <(find "$dir" \( -name '*.vert' -o -name '*.frag' \) -print0 | sort -z)
[ "$count" -gt 0 ] || { echo "no shaders under $dir"; exit 1; }
echo "$((count - failed)) of $count shaders are valid GLSL ES 3.00"
[ "$failed" -eq 0 ]
