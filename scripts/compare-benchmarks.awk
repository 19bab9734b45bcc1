# Best ns per frame of each benchmark from Google Benchmark on Linux and the runner under Wine,
# side by side with their ratio; exits 1 when a benchmark ran on different kernels in the two.
# awk -v linux=LINUX.txt -f compare-benchmarks.awk LINUX.txt WINDOWS.txt
function value(field,   v) { v = field; sub(/^[a-z_]+=/, "", v); sub(/s$/, "", v);
    if (v ~ /k$/) { sub(/k$/, "", v); v *= 1000 } else if (v ~ /m$/) { sub(/m$/, "", v); v /= 1000 } return v + 0 }
/^BM_/ {
    sub(/\r$/, "");
    name = $1; ns = 0; kernel = "";
    for (i = 2; i <= NF; ++i) if ($i ~ /^ns_per_frame=/) ns = value($i);
    if (match($0, /, [a-z0-9]+$/)) kernel = substr($0, RSTART + 2);
    key = FILENAME == linux ? "linux" : "windows";
    if (!(name in order)) { order[name] = ++count; names[count] = name }
    if (!((key, name) in best) || ns < best[key, name]) best[key, name] = ns;
    kernels[key, name] = kernel;
}
END {
    printf "%-48s %10s %10s %7s  %s\n", "benchmark (best ns per frame)", "Linux", "Wine", "ratio", "kernel";
    status = 0;
    for (i = 1; i <= count; ++i) {
        n = names[i]; l = best["linux", n]; w = best["windows", n];
        same = kernels["linux", n] == kernels["windows", n];
        if (!same) status = 1;
        printf "%-48s %10.3f %10.3f %7.3f  %s%s\n", n, l, w, (l > 0 ? w / l : 0), kernels["linux", n],
            same ? "" : " / Wine: " kernels["windows", n];
    }
    exit status;
}
