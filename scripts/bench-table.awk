# The closing table of `make bench`: every figure the benchmarks printed as
#   @figure <tab> work <tab> engine <tab> program s <tab> floor s <tab> floor <tab> goal
# and the approval lines of bench_approval (program's mode and PostgreSQL),
# one row per work and engine with the program's figure, its floor, the ratio
# and the goal. A bill kind the approval benchmark did not print is shown as
# not measured.
#   awk -F '\t' -f scripts/bench-table.awk bench.log
BEGIN {
    FS = "\t"
    n = 0
    split("receipt issue stocktake transfer", kinds, " ")
}

function add(work, engine, program, floor, floorName, goal) {
    n++
    W[n] = work; E[n] = engine; P[n] = program; F[n] = floor; FN[n] = floorName; G[n] = goal
}

$1 == "@figure" { add($2, $3, $4, $5, $6, $7); next }

# bench_approval: engine, bill, stock rows, lines, bills, approval ms/bill, floor ms/bill, ratio
NF == 8 && ($1 == "sqlite wal full" || $1 == "postgres") && $6 ~ /^[0-9.]+$/ {
    engine = ($1 == "postgres") ? "postgres" : "sqlite"
    approval[engine, $2] = 1
    add("approval, " $2 ", " $4 " lines", engine, $6 / 1000, $7 / 1000, "bare statements, journal rows included",
        engine == "postgres" ? "<=1.3" : "<=1.5")
}

function seconds(s) {
    if (s == "" || s < 0) return "-"
    return s < 1 ? sprintf("%.1f ms", s * 1000) : sprintf("%.2f s", s)
}

END {
    for (e = 1; e <= 2; e++) {
        engine = e == 1 ? "sqlite" : "postgres"
        for (k = 1; k <= 4; k++)
            if (!((engine, kinds[k]) in approval))
                add("approval, " kinds[k], engine, "", "", "not measured", engine == "postgres" ? "<=1.3" : "<=1.5")
    }
    print ""
    print "== The program against its floor"
    fmt = "%-48s %-9s %10s %10s %7s %-7s %-4s %s\n"
    printf fmt, "work", "engine", "program", "floor", "ratio", "goal", "met", "floor is"
    for (i = 1; i <= n; i++) {
        ratio = "-"; met = "-"
        if (P[i] != "" && F[i] != "" && F[i] > 0 && P[i] >= 0) {
            r = P[i] / F[i]
            ratio = sprintf("%.2f", r)
            if (G[i] ~ /^<=/) met = (r <= substr(G[i], 3) + 0) ? "yes" : "NO"
        }
        if (G[i] ~ /^</ && G[i] !~ /^<=/ && P[i] != "") {
            limit = substr(G[i], 2) + 0
            met = (P[i] + 0 < limit) ? "yes" : "NO"
        }
        printf fmt, W[i], E[i], seconds(P[i]), seconds(F[i]), ratio, G[i], met, FN[i]
    }
}
