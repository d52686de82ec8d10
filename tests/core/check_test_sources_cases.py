#!/usr/bin/env python3
"""scripts/check_test_sources.py against GCC on small sources: each source goes to the check
and to g++ -Werror=dangling-else, and the check must refuse it exactly where GCC does, on
the same lines. Each line GCC refuses is also marked `// refused` (or `/* refused */`) in
its source, so a case that stops showing what it was written for is seen.

Usage: check_test_sources_cases.py <g++> [<include folders, ;-separated>]
"""
import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_test_sources.py"
HEAD = "#include <gtest/gtest.h>\n#include <vector>\nvoid x();\n"

CASES = {
    "if_for": """
void f(bool c, std::vector<int> v) {
    if (c)  // refused
        for (int i : v) EXPECT_TRUE(i);
    if (c) for (int i = 0; i < 2; ++i) for (int j : v) EXPECT_EQ(i, j);  // refused
}
""",
    "if_while_and_do_while": """
void f(bool c) {
    if (c)  // refused
        while (c) ASSERT_TRUE(c);
    if (c) do EXPECT_TRUE(c); while (false);
}
""",
    "if_if_and_else_if": """
void f(bool c, bool d) {
    if (c)
        if (d)  // refused
            EXPECT_TRUE(d);
    if (c) x(); else if (d) EXPECT_FALSE(d);  // refused
    if (c) EXPECT_TRUE(c); else if (d) EXPECT_TRUE(d); else EXPECT_FALSE(d);
}
""",
    "if_whose_if_has_an_else": """
void f(bool c, bool d) {
    if (c)  // refused
        if (d) x(); else EXPECT_TRUE(d);
    if (c) { if (d) x(); else x(); }
    if (c) if (d) x(); else x(); else x();
}
""",
    "switch_label_attribute": """
void f(bool c, int n) {
    if (c) switch (n) case 1: EXPECT_EQ(n, 1);  // refused
    if (c) switch (n) { case 1: EXPECT_EQ(n, 1); }
    if (c) done: EXPECT_TRUE(c);  // refused
    if (c) [[likely]] EXPECT_TRUE(c);  // refused
}
""",
    "preprocessor_lines": """
void f(bool c) {
#if (1)
    EXPECT_TRUE(c);
#endif
#if 0
    if (c) EXPECT_TRUE(c);
#elif defined(SOMETHING)
    x();
#else
    if (c) EXPECT_TRUE(c);  // refused
#endif
#if 1
    x();
#else
    if (c) EXPECT_TRUE(c);
#endif
    // a comment that goes on \\
    if (c) EXPECT_TRUE(c);
}
""",
    "digit_separators_before_the_fault": """
void f(bool c) {
    const int n = 1'000;
    const long h = 0x1'F'0;
    const double d = 1'0.5e+1'0;
    if (n > h) EXPECT_TRUE(c);  // refused
    if (d > 0) { EXPECT_TRUE(c); }
    if (c)  // refused
        EXPECT_TRUE(c);
}
""",
    "literals_before_the_fault": r"""
void f(bool c) {
    const char* r = R"x(if (c) EXPECT_TRUE(c); ")x";
    const char8_t a = u8'a';
    const wchar_t q = L'"';
    const auto s = u8"'";
    const char* t = "if (c) EXPECT_TRUE(c); \" ' \
if (c) EXPECT_TRUE(c);";
    if (c) EXPECT_TRUE(c);  // refused
    if (c) EXPECT_TRUE(c) << "a;b\"" << ';' << r << t; else x();
    if (c) /* refused */ \
        EXPECT_TRUE(a != q && s);
}
""",
    "braced_code": """
void f(bool c, std::vector<int> v) {
    if (c) {
        EXPECT_TRUE(c);
    }
    if (c) for (int i : v) { EXPECT_TRUE(i); }
    while (c) if (c) { ASSERT_TRUE(c); }
    if (c) try { EXPECT_TRUE(c); } catch (...) { }
}
""",
    "an_if_with_its_own_else": """
void f(bool c) {
    if (c) EXPECT_TRUE(c);
    else EXPECT_FALSE(c);
    if (c) ASSERT_EQ(1, 1) << "why;";  /* a comment */
    // and another
    else
        x();
    if (c) for (;;) EXPECT_TRUE(c); else x();
}
""",
    "lambdas": """
template <class F> void run(F f) { f(); }
void f(bool c) {
    if ([&] { EXPECT_TRUE(c); return c; }()) x();
    if (c) run([&] { EXPECT_TRUE(c); });
    run([&] { if (c) EXPECT_TRUE(c); });  // refused
}
""",
    "if_constexpr_in_a_template": """
template <class T> void f(T c) {
    if constexpr (sizeof(T) > 1) EXPECT_TRUE(c);  // refused
    if constexpr (true) { EXPECT_TRUE(c); }
}
""",
    "assertions_with_and_without_an_if_else": """
#include <gtest/gtest-spi.h>
void f(bool c) {
    if (c) GTEST_SKIP() << "no if/else in a skip";
    if (c) FAIL();
    if (c) SUCCEED();
    if (c) ADD_FAILURE();
    if (c) EXPECT_NONFATAL_FAILURE(ADD_FAILURE(), "");
    if (c) EXPECT_FATAL_FAILURE(FAIL(), "");
    if (c) EXPECT_THROW(throw 1, int);  // refused
    if (c) ASSERT_NO_FATAL_FAILURE(x());  // refused
    if (c) GTEST_ASSERT_EQ(1, 1);  // refused
    if (c) EXPECT_PRED1([](bool b) { return b; }, c);  // refused
}
""",
    "mock_expectations": """
#include <gmock/gmock.h>
struct Mock {
    MOCK_METHOD(int, Get, ());
};
void f(bool c, Mock& m) {
    if (c) EXPECT_CALL(m, Get());
    if (c) EXPECT_THAT(1, ::testing::Eq(1));  // refused
}
""",
    "macros": """
#define SAME(f) EXPECT_EQ(f, f) << #f
#define CHECK EXPECT_TRUE
#define WRAPPED(c) do { EXPECT_TRUE(c); } while (false)
#define CHECK_IF(c, d) if (c) EXPECT_TRUE(d)  // refused
#define ONLY_IF(c, ...) if (c) __VA_ARGS__  // refused
#define STEPS(c) \\
    x(); \\
    if (c) EXPECT_TRUE(c)  /* refused */
#define NEVER_USED(c) if (c) EXPECT_TRUE(c)
void f(bool c) {
    if (c) SAME(c);  // refused
    if (c) CHECK(c);  // refused
    if (c) WRAPPED(c);
    CHECK_IF(c, c);
    if (c)  // refused
        CHECK_IF(c, c); else x();
    ONLY_IF(c, EXPECT_EQ(1, 1));
    ONLY_IF(c, x());
    STEPS(c);
}
""",
    "if_consteval": """
consteval int g() { return 1; }
void f(bool c) {
    if (c) if consteval { } else { EXPECT_TRUE(c); }
}
""",
}

MARK = re.compile(r"//\s*refused\s*$|/\*\s*refused\s*\*/")


def gcc_verdict(gxx, includes, path):
    """The lines GCC refuses with -Werror=dangling-else, and any other error it gives."""
    run = subprocess.run([gxx, "-std=c++20", "-fsyntax-only", "-Werror=dangling-else",
                          *[f"-I{d}" for d in includes], str(path)],
                         capture_output=True, text=True)
    refused, other = set(), []
    for line in run.stderr.splitlines():
        m = re.match(rf"{re.escape(str(path))}:(\d+):\d+: error: (.*)", line)
        if m and m.group(2).endswith("[-Werror=dangling-else]"):
            refused.add(int(m.group(1)))
        elif " error: " in line or line.startswith("error"):
            other.append(line)
    return run.returncode, refused, other


def check_verdict(path):
    run = subprocess.run([sys.executable, str(CHECK), str(path.parent)], capture_output=True,
                         text=True)
    lines = {int(m.group(1)) for m in re.finditer(rf"^{re.escape(str(path))}:(\d+):",
                                                  run.stdout, re.M)}
    return run.returncode, lines, run.stderr


def judge(gxx, includes, name, path):
    lines = path.read_text(encoding="utf-8").splitlines()
    marked = {i for i, line in enumerate(lines, 1) if MARK.search(line)}
    gcc_rc, gcc_lines, other = gcc_verdict(gxx, includes, path)
    check_rc, check_lines, check_err = check_verdict(path)
    faults = []
    if other:
        faults.append("GCC gives other errors: " + " | ".join(other[:3]))
    if gcc_lines != marked:
        faults.append(f"GCC refuses lines {sorted(gcc_lines)}, the case marks {sorted(marked)}")
    if check_lines != gcc_lines:
        faults.append(f"the check names lines {sorted(check_lines)}, GCC {sorted(gcc_lines)}")
    if (check_rc != 0) != (gcc_rc != 0) or check_rc not in (0, 1) or check_err:
        faults.append(f"the check exits {check_rc}, GCC {gcc_rc} {check_err.strip()}")
    return [f"{name}: {fault}" for fault in faults]


def main(argv):
    if len(argv) < 2 or not pathlib.Path(argv[1]).is_file():
        print(f"no GCC to measure the check against: {argv[1:2]}")
        return 1
    gxx, includes = argv[1], [d for d in (argv[2] if len(argv) > 2 else "").split(";") if d]
    macros = subprocess.run([gxx, "-dM", "-E", "-x", "c++", os.devnull], capture_output=True,
                            text=True).stdout
    if "__GNUC__" not in macros or "__clang__" in macros:
        print(f"{gxx} is not GCC")
        return 1
    with tempfile.TemporaryDirectory() as root:
        paths = {}
        for name, body in CASES.items():
            (pathlib.Path(root) / name).mkdir()
            paths[name] = pathlib.Path(root) / name / "case.cpp"
            paths[name].write_text(HEAD + body.lstrip("\n"), encoding="utf-8")
        with concurrent.futures.ThreadPoolExecutor(min(8, os.cpu_count() or 1)) as pool:
            results = pool.map(lambda name: judge(gxx, includes, name, paths[name]), CASES)
            failed = [fault for faults in results for fault in faults]
    print("\n".join(failed) if failed else f"the check agrees with GCC on {len(CASES)} sources")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
