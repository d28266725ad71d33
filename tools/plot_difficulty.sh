#!/usr/bin/env bash
# Plots the level checker's difficulty CSV: the win share per stage, one line for
# all random strokes (the curve's measure), one per stroke family and one for the named shapes, with the
# targets of the hand-made curve (easy stages at 50 % or more, hard ones 5-20 %).
#
#   build/app/tumbleline --check-levels 1-30 --difficulty 200 --csv difficulty.csv
#   tools/plot_difficulty.sh difficulty.csv difficulty.png
#
# Needs gnuplot (with its PNG terminal).
set -euo pipefail
CSV="${1:?usage: tools/plot_difficulty.sh CSV PNG}"
PNG="${2:?usage: tools/plot_difficulty.sh CSV PNG}"
[ "$(head -1 "$CSV")" = "stage,random,line,arc,loop,zigzag,edge,spiral,scribble,fill,named" ] || { echo "not a difficulty CSV: $CSV" >&2; exit 2; }
gnuplot <<GNUPLOT
set datafile separator ","
set terminal pngcairo size 1400,700 font "DejaVu Sans,11"
set output "$PNG"
set title "Win share per stage"
set xlabel "stage"
set ylabel "share of strokes that win"
set yrange [0:1.05]
set ytics ("0%%" 0, "5%%" 0.05, "20%%" 0.2, "50%%" 0.5, "75%%" 0.75, "100%%" 1)
set grid ytics
set key outside right top
set style line 1 lw 3 lc rgb "#202020"
plot 0.5 with lines dt 2 lc rgb "#30a050" title "easy target", \
     0.2 with lines dt 2 lc rgb "#d08020" title "hard band", \
     0.05 with lines dt 2 lc rgb "#d08020" notitle, \
     "$CSV" using 1:2 skip 1 with linespoints ls 1 title "all random strokes", \
     "" using 1:3 skip 1 with lines lw 1.5 title "line", \
     "" using 1:4 skip 1 with lines lw 1.5 title "arc", \
     "" using 1:5 skip 1 with lines lw 1.5 title "loop", \
     "" using 1:6 skip 1 with lines lw 1.5 title "zigzag", \
     "" using 1:7 skip 1 with lines lw 1.5 title "edge", \
     "" using 1:8 skip 1 with lines lw 1.5 title "spiral", \
     "" using 1:9 skip 1 with lines lw 1.5 title "scribble", \
     "" using 1:10 skip 1 with lines lw 1.5 title "fill", \
     "" using 1:11 skip 1 with points pt 7 ps 1.2 title "named shapes"
GNUPLOT
echo "$PNG"
