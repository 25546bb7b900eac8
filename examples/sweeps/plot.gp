# Draws a sweep of the split (examples/sweeps/split.ud, as CSV with the decimal point) as a
# chart: the top speed on the left axis, the payload capacity on the right one. Row n of the
# table is the slide to n * 10; its column tbSpeedCargo tells where the split stands after
# it, which is less where the speed cap moved it back.
#   gnuplot -e "data='sweep.csv'; out='sweep.png'" examples/sweeps/plot.gp
if (!exists("data")) data = "sweep.csv"
if (!exists("out")) out = "sweep.png"
if (!exists("step")) step = 10
set terminal pngcairo size 800,480 font "Liberation Sans,11"
set output out
set datafile separator ","
set datafile columnheaders
set key bottom center horizontal
set grid
set xlabel "Положение ползунка «Скорость / грузопод.»"
set ylabel "Скорость, м/с"
set y2label "Грузоподъёмность, т"
set ytics nomirror
set y2tics
set yrange [0:*]
set offsets 0, 0, graph 0.08, 0
set y2range [0:*]
plot data using ($0 * step):"bodyMaxVelocity" with lines lw 2 title "Скорость", \
     data using ($0 * step):"bodyMaxCargo" axes x1y2 with lines lw 2 title "Грузоподъёмность"
