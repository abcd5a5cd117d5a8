#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite, in stages:
#
#   install  the Debian packages that are missing (scripts/install-deps.sh)
#   plain    the build with warnings as errors (build/), and every test but the benchmarks
#   asan     AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/), every test but the
#            benchmarks and the window tests
#   tsan     ThreadSanitizer (build-tsan/), the tests that cross threads
#   fuzz     the libFuzzer targets (clang, build-fuzz/): their regression inputs, then each target
#            for a bounded time
#   soak     whole matches played by the autoplay policy with the invariant checks, under
#            ASan + UBSan
#   package  the Debian package from build/: lintian, then installed, played and purged on a
#            clean Debian 12 system made for the test (scripts/package-test.sh)
#   web      the browser build (build-web/; its libraries are built once into a cache outside
#            the clone, about ten minutes the first time) and the browser test in headless
#            Chromium; installs the packages it needs (scripts/install-deps.sh web)
#
# A failure in the plain stage ends the run at once; the later stages all run, and the run fails
# at the end if any of them failed. Each stage prints a header and its duration.
#
#   SOUK_STAGES        the stages to run, comma-separated (default: all, in the order above)
#   SOUK_FUZZ_SECONDS  fuzzing time per target (default 30)
#   SOUK_SOAK_MATCHES  matches of the soak (default 2000); SOUK_SOAK_SEED its seed (default 1)
#   SOUK_SOAK_TABLE_MATCHES  matches of each table of the soak (default 50)
set -euo pipefail
cd "$(dirname "$0")/.."

STAGES="${SOUK_STAGES:-install,plain,asan,tsan,fuzz,soak,package,web}"
FUZZ_SECONDS="${SOUK_FUZZ_SECONDS:-30}"
SOAK_MATCHES="${SOUK_SOAK_MATCHES:-2000}"
SOAK_SEED="${SOUK_SOAK_SEED:-1}"
SOAK_TABLE_MATCHES="${SOUK_SOAK_TABLE_MATCHES:-50}"
JOBS="$(nproc)"

# The tests whose code runs on more than one thread: adverts whose callbacks come from the ads
# SDK's thread, the curl probe on its worker, the driver's scripted adverts, and the settings
# store's writer thread.
THREAD_TESTS=(ads_component_test curl_http_test driver_test sqlite_store_test)
FUZZ_TARGETS=(script config layout load story)

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"

declare -a summary=()
failed=0
run_start=$SECONDS

duration() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

wanted() { [[ ",$STAGES," == *",$1,"* ]]; }

# Runs stage $1 (described by $2) through the function stage_$1, with a header and its duration.
stage() {
  local name=$1 what=$2 start=$SECONDS status=0
  wanted "$name" || return 0
  printf '\n==================================================================\n'
  printf '== stage %s: %s\n' "$name" "$what"
  printf '==================================================================\n'
  # In a subshell of its own, so that its first failing command ends it (set -e does not act
  # inside a function whose status is tested).
  set +e
  (set -e; "stage_$name")
  status=$?
  set -e
  local took=$((SECONDS - start))
  if [ "$status" -eq 0 ]; then
    summary+=("$(printf '%-8s passed  %s' "$name" "$(duration $took)")")
    printf '== %s: passed in %s\n' "$name" "$(duration $took)"
  else
    failed=$((failed + 1))
    summary+=("$(printf '%-8s FAILED  %s' "$name" "$(duration $took)")")
    printf '== %s: FAILED (status %d) after %s\n' "$name" "$status" "$(duration $took)"
  fi
  return "$status"
}

stage_install() { scripts/install-deps.sh; }

stage_plain() {
  scripts/build.sh
  ctest --test-dir build --output-on-failure -j"$JOBS" -LE benchmark
}

configure_asan() {
  # Warnings are the plain stage's concern: GCC warns falsely under the sanitizers.
  cmake -S . -B build-asan -G Ninja -DSOUK_SANITIZE=address,undefined -DSOUK_BENCH=OFF >/dev/null
}

stage_asan() {
  configure_asan
  cmake --build build-asan -j"$JOBS"
  ctest --test-dir build-asan --output-on-failure -j"$JOBS" -LE 'benchmark|window'
}

stage_tsan() {
  cmake -S . -B build-tsan -G Ninja -DSOUK_SANITIZE=thread -DSOUK_BENCH=OFF >/dev/null
  cmake --build build-tsan -j"$JOBS" --target "${THREAD_TESTS[@]}"
  local pattern
  pattern="^($(IFS='|'; echo "${THREAD_TESTS[*]}"))\\."
  ctest --test-dir build-tsan --output-on-failure -j"$JOBS" -R "$pattern"
}

# The seed inputs of a fuzz target: its own corpus, and the project's files of that kind.
fuzz_seeds() {
  case $1 in
    script) echo "fuzz/corpus/script tests/scenarios" ;;
    layout) echo "fuzz/corpus/layout assets/layout" ;;
    *) echo "fuzz/corpus/$1" ;;
  esac
}

fuzz_dict() {
  case $1 in
    script) echo "-dict=fuzz/script.dict" ;;
    layout | config) echo "-dict=fuzz/json.dict" ;;
  esac
}

# Runs one fuzz target for FUZZ_SECONDS; its log goes to build-fuzz/logs/<target>.log.
fuzz_one() {
  local t=$1 bin=build-fuzz/fuzz/$1_fuzz log=build-fuzz/logs/$1.log
  mkdir -p "build-fuzz/corpus/$t" build-fuzz/artifacts
  # shellcheck disable=SC2046
  "$bin" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$t-" $(fuzz_dict "$t") \
    "build-fuzz/corpus/$t" $(fuzz_seeds "$t") >"$log" 2>&1
}

stage_fuzz() {
  cmake -S . -B build-fuzz -G Ninja -DSOUK_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DSOUK_WERROR=ON >/dev/null
  cmake --build build-fuzz -j"$JOBS"
  mkdir -p build-fuzz/logs
  local status=0 t
  # Inputs that once crashed a target must never crash it again.
  for t in "${FUZZ_TARGETS[@]}"; do
    [ -d "fuzz/regressions/$t" ] || continue
    if ! "build-fuzz/fuzz/${t}_fuzz" "fuzz/regressions/$t"/* >"build-fuzz/logs/$t-regressions.log" 2>&1; then
      echo "fuzz: $t: a regression input crashes it again:"
      tail -n 40 "build-fuzz/logs/$t-regressions.log"
      status=1
    else
      echo "fuzz: $t: $(find "fuzz/regressions/$t" -type f | wc -l) regression inputs pass"
    fi
  done
  # The targets run side by side, as many at a time as there are cores.
  local -A pids=()
  for t in "${FUZZ_TARGETS[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
    fuzz_one "$t" &
    pids[$t]=$!
  done
  for t in "${FUZZ_TARGETS[@]}"; do
    if wait "${pids[$t]}"; then
      echo "fuzz: $t: $(grep -E '^Done [0-9]+ runs' "build-fuzz/logs/$t.log" | tail -n 1)," \
        "$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9]+[a-zA-Z]*' "build-fuzz/logs/$t.log" | tail -n 1)"
    else
      echo "fuzz: $t: CRASHED; the input is in build-fuzz/artifacts/ (keep it in fuzz/regressions/$t/):"
      tail -n 60 "build-fuzz/logs/$t.log"
      status=1
    fi
  done
  return "$status"
}

stage_soak() {
  configure_asan
  cmake --build build-asan -j"$JOBS" --target souk
  if ! build-asan/souk --help | grep -q autoplay; then
    echo "soak: this souk has no --autoplay yet; nothing to soak"
    return 0
  fi
  mkdir -p build-asan/soak
  if build-asan/souk --headless --autoplay "$SOAK_MATCHES" --check --seed "$SOAK_SEED" \
    >build-asan/soak/result.json 2>build-asan/soak/stderr.log; then
    echo "soak: $SOAK_MATCHES matches, seed $SOAK_SEED: $(tail -n 1 build-asan/soak/result.json)"
  else
    echo "soak: FAILED: $SOAK_MATCHES matches, seed $SOAK_SEED (build-asan/soak/):"
    tail -n 40 build-asan/soak/result.json build-asan/soak/stderr.log
    return 1
  fi
  # Every size of table, people and computer seats mixed, each with its own matches.
  local table
  for table in pc pp pcc ppc pcpc ppcc pcpcc pppcc pcpcpc pppppp; do
    if build-asan/souk --headless --autoplay "$SOAK_TABLE_MATCHES" --check --seed "$SOAK_SEED" --table "$table" \
      >"build-asan/soak/table-$table.json" 2>"build-asan/soak/table-$table.log"; then
      echo "soak: table $table, $SOAK_TABLE_MATCHES matches: $(grep -o '"seats":.*\]' "build-asan/soak/table-$table.json")"
    else
      echo "soak: FAILED: table $table (build-asan/soak/):"
      tail -n 40 "build-asan/soak/table-$table.json" "build-asan/soak/table-$table.log"
      return 1
    fi
  done
}

stage_package() {
  scripts/build.sh
  scripts/package-test.sh build
}

stage_web() {
  scripts/web-build.sh
  tests/web/run_web_test.sh
}

stage install "the Debian packages that are missing" || exit 1
stage plain "build with warnings as errors, the whole suite" || exit 1
stage asan "AddressSanitizer + UBSan build, the whole suite but the window tests" || true
stage tsan "ThreadSanitizer build, the tests that cross threads" || true
stage fuzz "libFuzzer targets, ${FUZZ_SECONDS} s each" || true
stage soak "autoplay ${SOAK_MATCHES} matches with invariant checks, under ASan + UBSan" || true
stage package "the Debian package: lintian, install on a clean Debian 12, play, purge" || true
stage web "the browser build, played in headless Chromium" || true

printf '\n== summary (%s in all)\n' "$(duration $((SECONDS - run_start)))"
printf '   %s\n' "${summary[@]}"
echo "stages: $((${#summary[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
