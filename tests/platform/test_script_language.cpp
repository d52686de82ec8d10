#include <gtest/gtest.h>

#include <QStringList>

#include "platform/script/script_host.h"
#include "platform/script/script_program.h"

using Type = Script_Value::Type;

namespace {

// A host with a log the script writes to, a few functions and one object.
struct Fixture_Host {
    Script_Host Host;
    QStringList Log;
    int Pure_Calls = 0;
    int Plain_Calls = 0;
    Script_Value Stored = Script_Value::From_Long(7);

    Fixture_Host() {
        Host.Add_Function("Log", -1, [this](Script_Args args, QString&) {
            QStringList parts;
            for (const Script_Value& a : args) parts << a.To_String();
            Log << parts.join(',');
            return Script_Value();
        });
        Host.Add_Function("One", 0,
                          [](Script_Args, QString&) { return Script_Value::From_Text("1"); });
        Host.Add_Function("Twice", 1, [](Script_Args a, QString&) {
            double d = 0;
            a[0].To_Double(d);
            return Script_Value::From_Double(d * 2);
        });
        Host.Add_Function(
            "Pure", 1,
            [this](Script_Args a, QString&) {
                ++Pure_Calls;
                return Script_Value::From_Text(a[0].To_String() + "!");
            },
            true);
        Host.Add_Function("Plain", 1, [this](Script_Args a, QString&) {
            ++Plain_Calls;
            return a[0];
        });
        Host.Add_Function("Refuse", 0, [](Script_Args, QString& error) {
            error = "The host refused";
            return Script_Value();
        });
        Script_Object& box = Host.Add_Object("Box");
        box.Add_Property(
            "Value", [this](QString&) { return Stored; },
            [this](const Script_Value& v, QString&) { Stored = v; });
        box.Add_Property("Count", [](QString&) { return Script_Value::From_Long(3); });
        Script_Object& inner = Host.Add_Object(QString());
        inner.Add_Property(
            "Caption", [](QString&) { return Script_Value::From_Text("inner"); },
            [this](const Script_Value& v, QString&) { Log << "caption=" + v.To_String(); });
        box.Add_Member("Inner", inner);
    }
};

struct Result {
    Type Kind;
    QString Text;
};

Result Eval(const QString& expression, QString* error = nullptr) {
    const Script_Host host;
    Script_Value v;
    Script_Error e;
    const bool ok = Script_Evaluate(expression, host, v, e);
    if (error) *error = ok ? QString() : e.Message;
    return {v.Kind(), v.To_String()};
}

}  // namespace

TEST(Script_Language, Expression_Table) {
    struct Case {
        const char* expression;
        Type kind;
        const char* text;
    } cases[] = {
        {"2*150", Type::Long, "300"},
        {"1+2*3", Type::Long, "7"},
        {"(1+2)*3", Type::Long, "9"},
        {"7/2", Type::Double, "3.5"},
        {"6/2", Type::Double, "3"},
        {"10/4*2", Type::Double, "5"},
        {"7\\2", Type::Long, "3"},
        {"-7\\2", Type::Long, "-3"},
        {"7.5\\2", Type::Long, "4"},      // operands round half to even: 8 \ 2
        {"6.5\\2", Type::Long, "3"},      // 6 \ 2
        {"7 \\ 2 * 2", Type::Long, "1"},  // * binds tighter than \ .
        {"7 Mod 3", Type::Long, "1"},
        {"-7 Mod 3", Type::Long, "-1"},
        {"7 mod -3", Type::Long, "1"},
        {"5.5 MOD 2", Type::Long, "0"},
        {"8 Mod 3 \\ 2", Type::Long, "0"},  // \ binds tighter than Mod.
        {"2+3 Mod 2", Type::Long, "3"},     // Mod binds tighter than +.
        {"2^10", Type::Double, "1024"},
        {"-2^2", Type::Double, "4"},  // a sign binds tighter than ^
        {"-3^2", Type::Double, "9"},
        {"-2^3", Type::Double, "-8"},
        {"0-2^2", Type::Double, "-4"},  // binary minus does not
        {"2*-3^2", Type::Double, "18"},
        {"2^-1", Type::Double, "0.5"},
        {"2^-2^2", Type::Double, "0.0625"},
        {"2^3^2", Type::Double, "64"},
        {"2147483647 + 1", Type::Double, "2147483648"},
        {"1/3", Type::Double, "0.333333333333333"},
        {"0.1+0.2", Type::Double, "0.3"},
        {"1e15", Type::Double, "1E+15"},
        {"123456789012345", Type::Double, "123456789012345"},
        {"0.00001", Type::Double, "1E-05"},
        {".5 + 1", Type::Double, "1.5"},
        {"&HFF", Type::Long, "255"},
        {"&HFFFF", Type::Long, "-1"},
        {"&hffff&", Type::Long, "65535"},
        {"&H643B00", Type::Long, "6568704"},
        {"\"3\" + 4", Type::Double, "7"},
        {"\"3\" + \"4\"", Type::String, "34"},
        {"\"3\" * \"4\"", Type::Double, "12"},
        {"\"1,5\" + 1", Type::Double, "16"},  // "," groups digits
        {"\"1,000\" * 2", Type::Double, "2000"},
        {"\"1,000\" = 1000", Type::Boolean, "True"},
        {"3 & 4", Type::String, "34"},
        {"1 + 2 & 3", Type::String, "33"},
        {"\"a\" & True & 1.5", Type::String, "aTrue1.5"},
        {"True + True", Type::Long, "-2"},
        {"Not True", Type::Boolean, "False"},
        {"Not 0", Type::Long, "-1"},
        {"5 And 3", Type::Long, "1"},
        {"5 Or 3", Type::Long, "7"},
        {"True And False", Type::Boolean, "False"},
        {"\"True\" And True", Type::Boolean, "True"},  // texts that read as Booleans
        {"Not \"True\"", Type::Boolean, "False"},
        {"\"false\" Or \"TRUE\"", Type::Boolean, "True"},
        {"\"True\" And 1", Type::Long, "1"},
        {"Not \"1\"", Type::Long, "-2"},
        {"1 < 2 And 3 > 2", Type::Boolean, "True"},
        {"Not 1 = 2", Type::Boolean, "True"},
        {"1 = 1 Or 1 / 1 = 2", Type::Boolean, "True"},
        {"\"a\" < \"b\"", Type::Boolean, "True"},
        {"\"a\" < \"B\"", Type::Boolean, "False"},  // binary comparison: letter case counts
        {"\"abc\" = \"ABC\"", Type::Boolean, "False"},
        {"LCase(\"AbC\") = \"abc\"", Type::Boolean, "True"},
        {"lcase(12)", Type::String, "12"},
        {"\"10\" > 9", Type::Boolean, "True"},  // a number literal reads the text as a number
        {"\"9\" < 10", Type::Boolean, "True"},
        {"\"abc\" > 1", Type::Boolean, "True"},
        {"2 >= 2", Type::Boolean, "True"},
        {"2 <> 2.5", Type::Boolean, "True"},
    };
    for (const Case& c : cases) {
        QString error;
        const Result r = Eval(c.expression, &error);
        EXPECT_EQ(error, QString()) << c.expression;
        EXPECT_EQ(r.Kind, c.kind) << c.expression;
        EXPECT_EQ(r.Text, QString(c.text)) << c.expression;
    }
}

TEST(Script_Language, Text_Against_Number_In_Variables) {
    // Only literals convert: two variables always rank the number below the text.
    struct Case {
        const char* program;
        bool expected;
    } cases[] = {
        {"s = \"1\"\nr = s = 1", true},
        {"s = \"1\"\nn = 1\nr = s = n", false},
        {"n = 1\nr = n = \"1\"", true},
        {"n = 5\nr = n < \"10\"", false},  // the number becomes the text "5"
        {"s = \"10\"\nr = s > 9", true},   // numerically
        {"s = \"9\"\nr = s > 10", false},
        {"s = \"9\"\nn = 10\nr = s > n", true},  // a text is above every number
        {"s = \"abc\"\nr = s = 1", false},
        {"s = \"abc\"\nr = s > 1", true},
        {"r = x = 0", true},     // Empty is 0 against a number
        {"r = x = \"\"", true},  // and "" against a text
        {"r = One = 1", true},   // a host function's text against a literal
        {"r = One() = \"1\"", true},
        {"n = 1\nr = One = n", false},
    };
    for (const Case& c : cases) {
        Fixture_Host f;
        Script_Error error;
        Script_Program p = Script_Program::Compile(c.program, f.Host, error);
        ASSERT_TRUE(p.Is_Valid()) << c.program << " " << error.Text().toStdString();
        ASSERT_FALSE(p.Run().Failed()) << c.program;
        const Script_Value r = p.Variable("r");
        EXPECT_EQ(r.Kind(), Type::Boolean) << c.program;
        EXPECT_EQ(r.Bool_Value(), c.expected) << c.program;
    }
}

TEST(Script_Language, Run_Time_Errors_Of_Operators) {
    struct Case {
        const char* expression;
        const char* message;
    } cases[] = {
        {"1/0", "Division by zero"},
        {"0/0", "Overflow"},
        {"5 \\ 0", "Division by zero"},
        {"5 Mod 0", "Division by zero"},
        {"\"a\" * 2", "Type mismatch"},
        {"\"a\" + 2", "Type mismatch"},
        {"\"\" + 1", "Type mismatch"},
        {"-\"x\"", "Type mismatch"},
        {"2147483648 \\ 1", "Overflow"},
        {"10^400", "Overflow"},
        {"(-8)^(1/3)", "Invalid procedure call or argument"},
        {"Not \"abc\"", "Type mismatch"},
    };
    for (const Case& c : cases) {
        QString error;
        Eval(c.expression, &error);
        EXPECT_EQ(error, QString(c.message)) << c.expression;
    }
}

TEST(Script_Language, Statements) {
    Fixture_Host f;
    const QString program =
        "DIM X, total\r\n"
        "x = 5 ' a comment\r\n"
        "' a whole comment line\r\n"
        "for i = 1 to 3\r\n"
        "  total = total + i\r\n"
        "  if i <> 2 then\r\n"
        "    if X = 5 THEN\r\n"
        "      Log i\r\n"
        "    End If\r\n"
        "  end if\r\n"
        "NEXT\r\n"
        "for j = 5 to 1\r\n"
        "  Log \"never\"\r\n"
        "next\r"
        "for k = 1 to \" 2\"\n"
        "  Log(k)\n"
        "next\n"
        "Log (1) + 2\n"
        "Log 1, \"two\"\n"
        "Log (1), (2)\n"
        "Log\n"
        "Box.Value = Box.Value * 2\n"
        "box.inner.caption = \"new\"\n"
        "y = Twice(3)";
    Script_Error error;
    Script_Program p = Script_Program::Compile(program, f.Host, error);
    ASSERT_TRUE(p.Is_Valid()) << error.Text().toStdString();
    const Script_Error run = p.Run();
    ASSERT_FALSE(run.Failed()) << run.Text().toStdString();
    EXPECT_EQ(f.Log, QStringList({"1", "3", "1", "2", "3", "1,two", "1,2", "", "caption=new"}));
    EXPECT_EQ(p.Variable("total").To_String(), "6");
    EXPECT_EQ(p.Variable("I").To_String(), "4");  // the counter ends one past the end value
    EXPECT_EQ(p.Variable("j").To_String(), "5");
    EXPECT_EQ(p.Variable("y").To_String(), "6");
    EXPECT_EQ(f.Stored.To_String(), "14");
    EXPECT_TRUE(p.Variable("unused").Is_Empty());

    // Every run starts afresh.
    f.Log.clear();
    ASSERT_FALSE(p.Run().Failed());
    EXPECT_EQ(p.Variable("total").To_String(), "6");
}

TEST(Script_Language, Signs_And_For_Counters_In_Programs) {
    struct Case {
        const char* program;
        QStringList log;
    } cases[] = {
        {"x = 3\nLog -x^2", {"9"}},
        {"x = 3\nLog 1 - x^2", {"-8"}},
        // The counter starts as the start value stands, then counts in numbers.
        {"for i = True to 1\nLog i\nnext", {"True", "0", "1"}},
        {"for i = unset to 1\nLog i\nnext", {"", "1"}},
        {"for i = \"1,5\" to 16\nLog i\nnext", {"1,5", "16"}},
        // A Long counter turns Double past the 32-bit end, as adding 1 does.
        {"for i = 2147483646 to 2147483647\nLog i\nnext\nLog i",
         {"2147483646", "2147483647", "2147483648"}},
        // The body may move the counter.
        {"for i = 1 to 5\nLog i\ni = i + 2\nnext", {"1", "4"}},
        // A text read as a number again and again, then replaced.
        {"n = \" 3\"\nfor i = 1 to 2\nLog n * 2\nnext\nm = n\nn = \"4\"\nLog n * 2, m * 2\n"
         "n = \"x\"\nLog n & \"\"",
         {"6", "6", "8,6", "x"}},
        // LCase leaves the text it was given as it was, shared or not.
        {"x = \"AbC\"\ny = LCase(x)\nLog x, y, LCase(Plain(x)), x, LCase(Twice(2) & \"E\")",
         {"AbC,abc,abc,AbC,4e"}},
        {"Log \"a\" = \"a\", \"a\" <> \"A\", \"a\" = \"A\", \"\" = unset, \"1\" = 1",
         {"True,True,False,True,True"}},
        // Arguments are handed to the host where they lie: the same variable twice, a
        // result assigned back to the variable it was made from, a literal read as a
        // number round after round.
        {"x = \"a\"\nx = Plain(x) & Plain(x)\nLog x, x, Plain(x)\n"
         "for i = 1 to 2\nLog Twice(\" 2\")\nnext",
         {"aa,aa,aa", "4", "4"}},
        // A comparison as a condition decides as the Boolean it gives would.
        {"if \"1\" = 1 then\nLog 1\nend if\nif unset < \"a\" then\nLog 2\nend if\n"
         "if 2 > \"10\" then\nLog 3\nend if\nif \"2\" > \"10\" then\nLog 4\nend if",
         {"1", "2", "4"}},
    };
    for (const Case& c : cases) {
        Fixture_Host f;
        const Script_Error e = Script_Run(c.program, f.Host);
        EXPECT_FALSE(e.Failed()) << c.program << " " << e.Text().toStdString();
        EXPECT_EQ(f.Log, c.log) << c.program;
    }
}

TEST(Script_Language, Constant_Calls_Of_Pure_Functions_Run_Once) {
    Fixture_Host f;
    const QString program =
        "for i = 1 to 5\n"
        "  a = LCase(Pure(\"X\"))\n"
        "  b = Pure(i)\n"
        "  c = Plain(\"y\")\n"
        "next";
    Script_Error error;
    Script_Program p = Script_Program::Compile(program, f.Host, error);
    ASSERT_TRUE(p.Is_Valid());
    ASSERT_FALSE(p.Run().Failed());
    EXPECT_EQ(f.Pure_Calls, 1 + 5);
    EXPECT_EQ(f.Plain_Calls, 5);
    EXPECT_EQ(p.Variable("a").To_String(), "x!");
    EXPECT_EQ(p.Variable("b").To_String(), "5!");
    ASSERT_FALSE(p.Run().Failed());
    EXPECT_EQ(f.Pure_Calls, 12);  // and once again in the next run
}

TEST(Script_Language, Syntax_Errors_Say_Where) {
    struct Case {
        QString program;
        int line;
        const char* message;
    } cases[] = {
        {"x = 1\nx = \"abc", 2, "Unterminated string constant"},
        {"x = \"ab\ncd\"", 1, "Unterminated string constant"},
        {"a = 1\nfor i = 1 to 3\n  x = i\n", 2, "Expected 'next' to close this 'for'"},
        {"if 1 then\n  x = 1\nnext", 1, "Expected 'end if' to close this 'if'"},
        {"if 1 then\n  x = 1\nend", 1, "Expected 'end if' to close this 'if'"},
        {"if 1 then x = 1", 1, "Single-line 'if' is not supported"},
        {"if 1 then\nelse\nend if", 2, "'else' is not supported"},
        {"while x\nwend", 1, "'while' is not supported"},
        {"for i = 1 to 3 step 2\nnext", 1, "'step' is not supported"},
        {"next", 1, "Unexpected 'next'"},
        {"x = 1 +", 1, "Expected expression"},
        {"x = (1", 1, "Expected ')'"},
        {"x = 1 2", 1, "Expected end of statement"},
        {"x = 1 @ 2", 1, "Invalid character"},
        {"x = 1 : y = 2", 1, "Invalid character"},
        {"dim a\ndim b, A", 2, "Name redefined: 'A'"},
        {"dim log", 1, "Name redefined: 'log'"},
        {"One = 2", 1, "Illegal assignment: 'One'"},
        {"for box = 1 to 2\nnext", 1, "Illegal assignment: 'box'"},
        {"Log(1, 2)", 1, "Cannot use parentheses when calling a Sub"},
        {"x = &H1FFFFFFFF", 1, "Overflow"},
        {"x = " + QString(500, '(') + "1" + QString(500, ')'), 1, "Program too complex"},
        {"x = 1" + QString("+1").repeated(1000), 1, "Expression too complex"},
        {"x = " + QString(1000, '-') + "1", 1, "Program too complex"},
        {QString("if 1 then\n").repeated(300) + QString("end if\n").repeated(300), 200,
         "Program too complex"},
    };
    for (const Case& c : cases) {
        Fixture_Host f;
        Script_Error error;
        Script_Program p = Script_Program::Compile(c.program, f.Host, error);
        EXPECT_FALSE(p.Is_Valid()) << c.program.left(60).toStdString();
        EXPECT_EQ(error.Line, c.line) << c.program.left(60).toStdString();
        EXPECT_EQ(error.Message, QString(c.message)) << c.program.left(60).toStdString();
        // Nothing of a refused program runs.
        EXPECT_TRUE(f.Log.isEmpty());
        EXPECT_TRUE(p.Run().Failed());
    }
}

TEST(Script_Language, Run_Time_Errors_Stop_And_Keep_What_Ran) {
    struct Case {
        const char* program;
        int line;
        const char* message;
        QStringList log;
    } cases[] = {
        {"Log 1\nx = Nope(2)\nLog 3", 2, "Unknown function: 'Nope'", {"1"}},
        {"Log 1\nMissing 2\nLog 3", 2, "Unknown function: 'Missing'", {"1"}},
        {"v = 1\nv 2", 2, "Not a function: 'v'", {}},
        {"Log 1\nFoo.Bar = 1", 2, "Object required: 'Foo'", {"1"}},
        {"Box.Nope = 1", 1, "Object doesn't support this property or method: 'Box.Nope'", {}},
        {"x = Box.Inner.Nope",
         1,
         "Object doesn't support this property or method: 'Box.Inner.Nope'",
         {}},
        {"x = Box.Value.More", 1, "Object required: 'Box.Value.More'", {}},
        {"x = Box", 1, "Object used as a value: 'Box'", {}},
        {"Box.Count = 4", 1, "Read-only property: 'Count'", {}},
        {"x = Twice(1, 2)",
         1,
         "Wrong number of arguments or invalid property assignment: 'Twice'",
         {}},
        {"x = LCase", 1, "Wrong number of arguments or invalid property assignment: 'LCase'", {}},
        {"Log 1\nif \"abc\" then\nLog 2\nend if", 2, "Type mismatch", {"1"}},
        {"for i = 1 to \"many\"\nnext", 1, "Type mismatch", {}},
        {"Log 1\nx = Refuse\nLog 2", 2, "The host refused", {"1"}},
        {"for i = 1 to 3\nLog i\nif i = 2 then\nx = 1 / 0\nend if\nnext",
         4,
         "Division by zero",
         {"1", "2"}},
        {"s = \"x\"\nfor i = 1 to 40\ns = s & s\nnext", 3, "Out of string space", {}},
    };
    for (const Case& c : cases) {
        Fixture_Host f;
        Script_Error compile;
        Script_Program p = Script_Program::Compile(c.program, f.Host, compile);
        ASSERT_TRUE(p.Is_Valid()) << c.program << " " << compile.Text().toStdString();
        const Script_Error e = p.Run();
        EXPECT_EQ(e.Line, c.line) << c.program;
        EXPECT_EQ(e.Message, QString(c.message)) << c.program;
        EXPECT_EQ(f.Log, c.log) << c.program;
    }
    // Text() puts the line first.
    Fixture_Host f;
    EXPECT_EQ(Script_Run("\n\nx = 1 / 0", f.Host).Text(), "Line 3: Division by zero");
}

TEST(Script_Language, Step_Limit_Ends_A_Program_That_Never_Ends) {
    const char* programs[] = {
        "for i = 1 to 10\n  i = 1\nnext",
        "for i = 1 to 1e300\nnext",
        "for i = 1 to 1e9\n for j = 1 to 1e9\n  Log\n next\nnext",
    };
    for (const char* program : programs) {
        Fixture_Host f;
        const Script_Error e = Script_Run(program, f.Host, 1000);
        EXPECT_EQ(e.Message, "The script was stopped after 1000 steps (it may never end)")
            << program;
        EXPECT_GT(e.Line, 0);
        EXPECT_LE(f.Log.size(), 1000);
    }
    // A program within its limit is not stopped.
    Fixture_Host f;
    EXPECT_FALSE(Script_Run("for i = 1 to 100\nLog\nnext", f.Host, 201).Failed());
    EXPECT_EQ(f.Log.size(), 100);
}

TEST(Script_Language, Number_Texts) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {" 12 ", true, 12},        {"-1.5", true, -1.5},    {"+3", true, 3},
        {"1.", true, 1},           {".5", true, 0.5},       {"2e3", true, 2000},
        {"&HFF", true, 255},       {"&HFFFF", true, -1},    {"", false, 0},
        {" ", false, 0},           {"1,5", true, 15},       {"12abc", false, 0},
        {"1,000.5", true, 1000.5}, {"-1,234", true, -1234}, {",", false, 0},
        {"1e1,0", false, 0},       {"e3", false, 0},        {"1e", false, 0},
        {"--1", false, 0},         {"1e999", false, 0},
    };
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(Script_Value::Parse_Number(QString(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}
