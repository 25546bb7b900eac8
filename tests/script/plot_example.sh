#!/bin/sh
# The sweep example of the manual (docs/manual.md): the driver's CSV table drawn as a chart
# by gnuplot, written to the build folder. Skipped (77) where gnuplot or its PNG terminal is missing.
# Usage: plot_example.sh DRIVER EXAMPLES_FOLDER OUTPUT_FOLDER
set -e
driver=$1
examples=$2
out=$3
if ! command -v gnuplot >/dev/null 2>&1 || ! gnuplot -e "set terminal pngcairo" 2>/dev/null; then
    echo "gnuplot with the pngcairo terminal is not installed"
    exit 77
fi
mkdir -p "$out"
cd "$out"
rm -f sweep.csv sweep.png
"$driver" --separator . --format csv "$examples/sweeps/split.ud" >sweep.csv
# The header and one row for each of the 101 positions.
rows=$(wc -l <sweep.csv)
[ "$rows" -eq 102 ] || { echo "sweep.csv has $rows lines"; exit 1; }
gnuplot -e "data='sweep.csv'; out='sweep.png'" "$examples/sweeps/plot.gp"
[ "$(head -c 4 sweep.png | tail -c 3)" = PNG ] || { echo "sweep.png is no PNG"; exit 1; }
echo "wrote $out/sweep.png"
