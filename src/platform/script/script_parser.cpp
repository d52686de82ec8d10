// Parser of the script subset: turns tokens into the flat tree of script_tree.h and binds
// every name once, so a run never looks a name up.
#include <QSet>

#include "platform/script/script_lexer.h"
#include "platform/script/script_tree.h"

namespace Script_Tree {

namespace {

using Script_Lexer::Kind;
using Script_Lexer::Punct;
using Script_Lexer::Token;
using Script_Ops::Binary;

struct Parse_Failure {
    int Line;
    QString Message;
};

// Words of VBScript this subset does not take: a clear refusal instead of an odd reading.
const QSet<QString>& Unsupported_Words() {
    static const QSet<QString> words = {
        QStringLiteral("byref"),  QStringLiteral("byval"),   QStringLiteral("call"),
        QStringLiteral("case"),   QStringLiteral("class"),   QStringLiteral("const"),
        QStringLiteral("do"),     QStringLiteral("each"),    QStringLiteral("else"),
        QStringLiteral("elseif"), QStringLiteral("empty"),   QStringLiteral("eqv"),
        QStringLiteral("erase"),  QStringLiteral("exit"),    QStringLiteral("function"),
        QStringLiteral("goto"),   QStringLiteral("imp"),     QStringLiteral("in"),
        QStringLiteral("is"),     QStringLiteral("let"),     QStringLiteral("loop"),
        QStringLiteral("new"),    QStringLiteral("nothing"), QStringLiteral("null"),
        QStringLiteral("on"),     QStringLiteral("option"),  QStringLiteral("private"),
        QStringLiteral("public"), QStringLiteral("redim"),   QStringLiteral("rem"),
        QStringLiteral("resume"), QStringLiteral("select"),  QStringLiteral("set"),
        QStringLiteral("step"),   QStringLiteral("stop"),    QStringLiteral("sub"),
        QStringLiteral("until"),  QStringLiteral("wend"),    QStringLiteral("while"),
        QStringLiteral("with"),   QStringLiteral("xor"),
    };
    return words;
}

const QSet<QString>& Keywords() {
    static const QSet<QString> words = {
        QStringLiteral("and"),   QStringLiteral("dim"),  QStringLiteral("end"),
        QStringLiteral("false"), QStringLiteral("for"),  QStringLiteral("if"),
        QStringLiteral("mod"),   QStringLiteral("next"), QStringLiteral("not"),
        QStringLiteral("or"),    QStringLiteral("then"), QStringLiteral("to"),
        QStringLiteral("true"),
    };
    return words;
}

QString Quoted(const QString& name) {
    return QStringLiteral(": '") + name + QLatin1Char('\'');
}

class Parser {
  public:
    Parser(const std::vector<Token>& tokens, const Script_Host& host, Program& program)
        : T(tokens), Host(host), P(program) {}

    void Parse_Program() {
        int begin = 0;
        int end = 0;
        Parse_Block(begin, end);
        const Token& t = Peek();
        if (t.Type != Kind::End) Fail(QStringLiteral("Unexpected '") + t.Text + QLatin1Char('\''));
        P.Top_Begin = begin;
        P.Top_End = end;
    }

    void Parse_Expression_Program() {
        Skip_Newlines();
        P.Result = Parse_Expression();
        Skip_Newlines();
        if (Peek().Type != Kind::End) Fail(QStringLiteral("Expected end of statement"));
    }

  private:
    const std::vector<Token>& T;
    const Script_Host& Host;
    Program& P;
    size_t Pos = 0;
    int Depth = 0;
    std::vector<int> Expr_Depth;
    QSet<QString> Dimmed;

    struct Nesting {
        Parser& Owner;
        explicit Nesting(Parser& p) : Owner(p) {
            if (++Owner.Depth > Max_Nesting) Owner.Fail(QStringLiteral("Program too complex"));
        }
        ~Nesting() { --Owner.Depth; }
    };

    [[noreturn]] void Fail(const QString& message) { throw Parse_Failure{Peek().Line, message}; }
    [[noreturn]] void Fail_At(int line, const QString& message) {
        throw Parse_Failure{line, message};
    }

    const Token& Peek(size_t ahead = 0) const {
        const size_t k = Pos + ahead;
        return k < T.size() ? T[k] : T.back();
    }
    const Token& Take() {
        const Token& t = Peek();
        if (Pos < T.size() - 1) ++Pos;
        return t;
    }
    bool Is_Punct(Punct p, size_t ahead = 0) const {
        const Token& t = Peek(ahead);
        return t.Type == Kind::Punct && t.Sign == p;
    }
    bool Is_Word(const char* word, size_t ahead = 0) const {
        const Token& t = Peek(ahead);
        return t.Type == Kind::Name && t.Key == QLatin1String(word);
    }
    bool At_Statement_End() const {
        return Peek().Type == Kind::Newline || Peek().Type == Kind::End;
    }
    void Expect_Punct(Punct p, const char* what) {
        if (!Is_Punct(p))
            Fail(QStringLiteral("Expected '") + QLatin1String(what) + QLatin1Char('\''));
        Take();
    }
    void Expect_Word(const char* word) {
        if (!Is_Word(word))
            Fail(QStringLiteral("Expected '") + QLatin1String(word) + QLatin1Char('\''));
        Take();
    }
    void Skip_Newlines() {
        while (Peek().Type == Kind::Newline) Take();
    }

    // A name the program may use for a variable: not a word of the language.
    void Check_Plain_Name(const Token& t) {
        if (t.Type != Kind::Name) Fail(QStringLiteral("Expected identifier"));
        if (Unsupported_Words().contains(t.Key))
            Fail(QLatin1Char('\'') + t.Text + QStringLiteral("' is not supported"));
        if (Keywords().contains(t.Key)) Fail(QStringLiteral("Expected identifier"));
    }

    bool Is_Host_Name(const QString& key) const {
        return Host.Find_Function(key) || Host.Find_Object(key) || key == QLatin1String("lcase");
    }

    int Variable(const QString& name) {
        const QString key = name.toLower();
        const auto it = P.Variable_Index.constFind(key);
        if (it != P.Variable_Index.constEnd()) return *it;
        const int slot = int(P.Variable_Names.size());
        P.Variable_Index.insert(key, slot);
        P.Variable_Names.append(name);
        return slot;
    }

    // ---- expressions ----

    int Add_Expr(Expr e, int depth) {
        if (depth > Max_Nesting) Fail(QStringLiteral("Expression too complex"));
        P.Exprs.push_back(e);
        Expr_Depth.push_back(depth);
        return int(P.Exprs.size()) - 1;
    }
    int Depth_Of(int e) const { return e < 0 ? 0 : Expr_Depth[size_t(e)]; }

    int Constant(const Script_Value& v) {
        Expr e;
        e.Kind = Op::Constant;
        e.Hard = true;
        e.Index = int(P.Constants.size());
        P.Constants.push_back(v);
        return Add_Expr(e, 1);
    }

    int Fail_Expr(const QString& message, int depth) {
        Expr e;
        e.Kind = Op::Fail;
        e.Index = int(P.Messages.size());
        P.Messages.push_back(message);
        return Add_Expr(e, depth);
    }

    int Binary_Expr(Binary op, int a, int b) {
        Expr e;
        e.Kind = Op::Binary;
        e.Operator = op;
        e.A = a;
        e.B = b;
        return Add_Expr(e, std::max(Depth_Of(a), Depth_Of(b)) + 1);
    }

    bool Invariant(int e) const {
        const Expr& x = P.Exprs[size_t(e)];
        return x.Kind == Op::Constant || x.Cache >= 0;
    }

    int Parse_Expression() {
        Nesting guard(*this);
        return Parse_Binary(0);
    }

    // The binary operators from the loosest to the tightest binding; Not stands between
    // And and the comparisons, ^ below * and / with a sign binding tighter still.
    enum Level {
        Or_Level,
        And_Level,
        Compare_Level,
        Concat_Level,
        Add_Level,
        Mod_Level,
        Int_Div_Level,
        Mul_Level
    };

    bool Operator_At(int level, Binary& op) const {
        const Token& t = Peek();
        if (t.Type == Kind::Name) {
            if (level == Or_Level && t.Key == QLatin1String("or"))
                op = Binary::Or;
            else if (level == And_Level && t.Key == QLatin1String("and"))
                op = Binary::And;
            else if (level == Mod_Level && t.Key == QLatin1String("mod"))
                op = Binary::Mod;
            else
                return false;
            return true;
        }
        if (t.Type != Kind::Punct) return false;
        switch (level) {
            case Compare_Level:
                // The comparison signs stand in both lists in the same order, = to >=.
                if (t.Sign < Punct::Eq || t.Sign > Punct::Ge) return false;
                op = Binary(int(Binary::Eq) + (int(t.Sign) - int(Punct::Eq)));
                return true;
            case Concat_Level:
                op = Binary::Concat;
                return t.Sign == Punct::Amp;
            case Add_Level:
                op = t.Sign == Punct::Plus ? Binary::Add : Binary::Sub;
                return t.Sign == Punct::Plus || t.Sign == Punct::Minus;
            case Int_Div_Level:
                op = Binary::Int_Div;
                return t.Sign == Punct::Backslash;
            case Mul_Level:
                op = t.Sign == Punct::Star ? Binary::Mul : Binary::Div;
                return t.Sign == Punct::Star || t.Sign == Punct::Slash;
            default:
                return false;
        }
    }

    int Parse_Operand(int level) {
        if (level == And_Level) return Parse_Not();
        if (level == Mul_Level) return Parse_Pow();
        return Parse_Binary(level + 1);
    }

    int Parse_Binary(int level) {
        int left = Parse_Operand(level);
        Binary op = Binary::Add;
        while (Operator_At(level, op)) {
            Take();
            left = Binary_Expr(op, left, Parse_Operand(level));
        }
        return left;
    }

    int Parse_Not() {
        if (!Is_Word("not")) return Parse_Binary(Compare_Level);
        Nesting guard(*this);
        Take();
        const int a = Parse_Not();
        Expr e;
        e.Kind = Op::Not;
        e.A = a;
        return Add_Expr(e, Depth_Of(a) + 1);
    }

    // A sign binds tighter than ^, as in VBScript: -2^2 is 4, 2^-1 is 0.5.
    int Parse_Pow() {
        int left = Parse_Signed();
        while (Is_Punct(Punct::Caret)) {
            Take();
            left = Binary_Expr(Binary::Pow, left, Parse_Signed());
        }
        return left;
    }

    int Parse_Signed() {
        if (!Is_Punct(Punct::Minus) && !Is_Punct(Punct::Plus)) return Parse_Primary();
        Nesting guard(*this);
        const bool minus = Is_Punct(Punct::Minus);
        Take();
        const int a = Parse_Signed();
        return minus ? Negated(a) : a;
    }

    int Negated(int a) {
        Expr& x = P.Exprs[size_t(a)];
        // A negative literal stays a literal.
        if (x.Kind == Op::Constant && P.Constants[size_t(x.Index)].Is_Number()) {
            Script_Value v;
            QString error;
            if (Script_Ops::Negate(P.Constants[size_t(x.Index)], v, error)) {
                P.Constants[size_t(x.Index)] = v;
                return a;
            }
        }
        Expr e;
        e.Kind = Op::Negate;
        e.A = a;
        return Add_Expr(e, Depth_Of(a) + 1);
    }

    int Parse_Primary() {
        const Token& t = Peek();
        switch (t.Type) {
            case Kind::Number:
                Take();
                return Constant(t.Number);
            case Kind::Text:
                Take();
                return Constant(Script_Value::From_Text(t.Text));
            case Kind::Punct:
                if (t.Sign == Punct::Open) {
                    Take();
                    const int e = Parse_Expression();
                    Expect_Punct(Punct::Close, ")");
                    return e;
                }
                Fail(QStringLiteral("Expected expression"));
            case Kind::Name:
                break;
            default:
                Fail(QStringLiteral("Expected expression"));
        }
        if (t.Key == QLatin1String("true") || t.Key == QLatin1String("false")) {
            Take();
            return Constant(Script_Value::From_Bool(t.Key == QLatin1String("true")));
        }
        if (Keywords().contains(t.Key)) Fail(QStringLiteral("Expected expression"));
        Check_Plain_Name(t);
        const Token& name = Take();
        if (Is_Punct(Punct::Dot)) return Member_Get(name);
        std::vector<int> args;
        const bool with_parens = Is_Punct(Punct::Open);
        if (with_parens) Parse_Paren_Args(args);
        return Name_Value(name, with_parens, args);
    }

    void Parse_Paren_Args(std::vector<int>& args) {
        Expect_Punct(Punct::Open, "(");
        if (!Is_Punct(Punct::Close)) {
            for (;;) {
                args.push_back(Parse_Expression());
                if (!Is_Punct(Punct::Comma)) break;
                Take();
            }
        }
        Expect_Punct(Punct::Close, ")");
    }

    int Args_Depth(const std::vector<int>& args) const {
        int d = 0;
        for (int a : args) d = std::max(d, Depth_Of(a));
        return d + 1;
    }

    int Wrong_Arguments(const QString& name, const std::vector<int>& args) {
        return Fail_Expr(
            QStringLiteral("Wrong number of arguments or invalid property assignment") +
                Quoted(name),
            Args_Depth(args));
    }

    // A call of a function (with or without its argument list), or a variable.
    int Name_Value(const Token& name, bool called, const std::vector<int>& args) {
        if (const Script_Host_Function* f = Host.Find_Function(name.Key)) {
            if (f->Arg_Count >= 0 && f->Arg_Count != int(args.size()))
                return Wrong_Arguments(name.Text, args);
            Expr e;
            e.Kind = Op::Call;
            e.Index = int(P.Functions.size());
            P.Functions.push_back(f);
            e.First_Arg = int(P.Args.size());
            e.Arg_Count = int(args.size());
            bool invariant = f->Pure;
            for (int a : args) {
                P.Args.push_back(a);
                invariant = invariant && Invariant(a);
            }
            if (invariant) e.Cache = P.Cache_Count++;
            return Add_Expr(e, Args_Depth(args));
        }
        if (Host.Find_Object(name.Key))
            return Fail_Expr(QStringLiteral("Object used as a value") + Quoted(name.Text),
                             Args_Depth(args));
        if (name.Key == QLatin1String("lcase")) {
            if (args.size() != 1) return Wrong_Arguments(name.Text, args);
            Expr e;
            e.Kind = Op::Lower;
            e.A = args[0];
            if (Invariant(args[0])) e.Cache = P.Cache_Count++;
            return Add_Expr(e, Args_Depth(args));
        }
        if (called) {
            if (P.Variable_Index.contains(name.Key))
                return Fail_Expr(QStringLiteral("Not a function") + Quoted(name.Text),
                                 Args_Depth(args));
            return Fail_Expr(QStringLiteral("Unknown function") + Quoted(name.Text),
                             Args_Depth(args));
        }
        Expr e;
        e.Kind = Op::Variable;
        e.Index = Variable(name.Text);
        return Add_Expr(e, 1);
    }

    // Obj.Member.Property: the object path is walked now; a name that is missing becomes a
    // run-time error where the program reaches it, as in VBScript.
    struct Member_Path {
        const Script_Property* Property = nullptr;
        QString Error;
    };

    Member_Path Parse_Member_Path(const Token& first) {
        Member_Path out;
        QString path = first.Text;
        Script_Object* object = Host.Find_Object(first.Key);
        if (!object) out.Error = QStringLiteral("Object required") + Quoted(first.Text);
        while (Is_Punct(Punct::Dot)) {
            Take();
            const Token& member = Peek();
            if (member.Type != Kind::Name) Fail(QStringLiteral("Expected identifier"));
            Take();
            path += QLatin1Char('.') + member.Text;
            if (!out.Error.isEmpty()) continue;
            if (out.Property) {
                out.Property = nullptr;
                out.Error = QStringLiteral("Object required") + Quoted(path);
                continue;
            }
            if (Script_Object* child = object->Find_Member(member.Key)) {
                object = child;
            } else if (const Script_Property* p = object->Find_Property(member.Key)) {
                out.Property = p;
            } else {
                out.Error =
                    QStringLiteral("Object doesn't support this property or method") + Quoted(path);
            }
        }
        if (out.Error.isEmpty() && !out.Property)
            out.Error = QStringLiteral("Object used as a value") + Quoted(path);
        return out;
    }

    int Member_Get(const Token& first) {
        Member_Path m = Parse_Member_Path(first);
        if (Is_Punct(Punct::Open)) Fail(QStringLiteral("Expected end of statement"));
        if (!m.Error.isEmpty()) return Fail_Expr(m.Error, 1);
        if (!m.Property->Get)
            return Fail_Expr(QStringLiteral("Write-only property") + Quoted(m.Property->Name), 1);
        Expr e;
        e.Kind = Op::Property;
        e.Index = int(P.Properties.size());
        P.Properties.push_back(m.Property);
        return Add_Expr(e, 1);
    }

    // ---- statements ----

    int Add_Stmt(Stmt s) {
        P.Stmts.push_back(s);
        return int(P.Stmts.size()) - 1;
    }

    int Fail_Stmt(int line, const QString& message) {
        Stmt s;
        s.Kind = Stmt_Op::Fail;
        s.Line = line;
        s.Target = int(P.Messages.size());
        P.Messages.push_back(message);
        return Add_Stmt(s);
    }

    // Statements up to a "next", an "end" or the end of the text.
    void Parse_Block(int& begin, int& end) {
        Nesting guard(*this);
        std::vector<int> list;
        for (;;) {
            Skip_Newlines();
            if (Peek().Type == Kind::End || Is_Word("next") || Is_Word("end")) break;
            const int s = Parse_Statement();
            if (s >= 0) list.push_back(s);
            if (!At_Statement_End()) Fail(QStringLiteral("Expected end of statement"));
        }
        begin = int(P.Blocks.size());
        P.Blocks.insert(P.Blocks.end(), list.begin(), list.end());
        end = int(P.Blocks.size());
    }

    int Parse_Statement() {
        const Token& t = Peek();
        if (t.Type != Kind::Name) Fail(QStringLiteral("Expected statement"));
        if (t.Key == QLatin1String("dim")) return Parse_Dim();
        if (t.Key == QLatin1String("for")) return Parse_For();
        if (t.Key == QLatin1String("if")) return Parse_If();
        if (Keywords().contains(t.Key)) Fail(QStringLiteral("Expected statement"));
        Check_Plain_Name(t);
        const Token& name = Take();
        if (Is_Punct(Punct::Eq)) return Parse_Assignment(name);
        if (Is_Punct(Punct::Dot)) {
            Member_Path m = Parse_Member_Path(name);
            Expect_Punct(Punct::Eq, "=");
            const int value = Parse_Expression();
            if (!m.Error.isEmpty()) return Fail_Stmt(name.Line, m.Error);
            if (!m.Property->Set)
                return Fail_Stmt(name.Line,
                                 QStringLiteral("Read-only property") + Quoted(m.Property->Name));
            Stmt s;
            s.Kind = Stmt_Op::Assign_Property;
            s.Line = name.Line;
            s.Target = int(P.Properties.size());
            P.Properties.push_back(m.Property);
            s.Value = value;
            return Add_Stmt(s);
        }
        return Parse_Call(name);
    }

    int Parse_Dim() {
        Take();
        for (;;) {
            const Token& n = Peek();
            Check_Plain_Name(n);
            Take();
            if (Is_Host_Name(n.Key) || Dimmed.contains(n.Key))
                Fail_At(n.Line, QStringLiteral("Name redefined") + Quoted(n.Text));
            Dimmed.insert(n.Key);
            Variable(n.Text);
            if (!Is_Punct(Punct::Comma)) break;
            Take();
        }
        return -1;
    }

    int Parse_Assignment(const Token& name) {
        if (Is_Host_Name(name.Key))
            Fail_At(name.Line, QStringLiteral("Illegal assignment") + Quoted(name.Text));
        Take();  // =
        Stmt s;
        s.Kind = Stmt_Op::Assign_Variable;
        s.Line = name.Line;
        s.Target = Variable(name.Text);
        s.Value = Parse_Expression();
        return Add_Stmt(s);
    }

    int Parse_Call(const Token& name) {
        std::vector<int> args;
        if (!At_Statement_End()) {
            // Name(a, b) as a statement: VBScript refuses the parentheses.
            if (Is_Punct(Punct::Open) && Closing_Ends_Statement_With_Comma())
                Fail(QStringLiteral("Cannot use parentheses when calling a Sub"));
            for (;;) {
                args.push_back(Parse_Expression());
                if (!Is_Punct(Punct::Comma)) break;
                Take();
            }
        }
        Stmt s;
        s.Line = name.Line;
        if (Host.Find_Object(name.Key))
            return Fail_Stmt(name.Line,
                             QStringLiteral("Object doesn't support this property or method") +
                                 Quoted(name.Text));
        if (!Host.Find_Function(name.Key) && name.Key != QLatin1String("lcase")) {
            if (P.Variable_Index.contains(name.Key))
                return Fail_Stmt(name.Line, QStringLiteral("Not a function") + Quoted(name.Text));
            return Fail_Stmt(name.Line, QStringLiteral("Unknown function") + Quoted(name.Text));
        }
        s.Kind = Stmt_Op::Call;
        s.Value = Name_Value(name, true, args);
        return Add_Stmt(s);
    }

    // At "(": whether its ")" ends the statement and a comma stands between them.
    bool Closing_Ends_Statement_With_Comma() const {
        int level = 0;
        bool comma = false;
        for (size_t k = Pos; k < T.size(); ++k) {
            const Token& t = T[k];
            if (t.Type == Kind::Newline || t.Type == Kind::End) return false;
            if (t.Type != Kind::Punct) continue;
            if (t.Sign == Punct::Open) ++level;
            if (t.Sign == Punct::Comma && level == 1) comma = true;
            if (t.Sign == Punct::Close && --level == 0) {
                const Token& next = k + 1 < T.size() ? T[k + 1] : T.back();
                return comma && (next.Type == Kind::Newline || next.Type == Kind::End);
            }
        }
        return false;
    }

    int Parse_For() {
        const int line = Take().Line;
        const Token& var = Peek();
        Check_Plain_Name(var);
        Take();
        if (Is_Host_Name(var.Key))
            Fail_At(var.Line, QStringLiteral("Illegal assignment") + Quoted(var.Text));
        Stmt s;
        s.Kind = Stmt_Op::For;
        s.Line = line;
        s.Target = Variable(var.Text);
        Expect_Punct(Punct::Eq, "=");
        s.Value = Parse_Expression();
        Expect_Word("to");
        s.Limit = Parse_Expression();
        if (Is_Word("step")) Fail(QStringLiteral("'step' is not supported"));
        if (!At_Statement_End()) Fail(QStringLiteral("Expected end of statement"));
        Parse_Block(s.Body_Begin, s.Body_End);
        if (!Is_Word("next")) Fail_At(line, QStringLiteral("Expected 'next' to close this 'for'"));
        Take();
        return Add_Stmt(s);
    }

    int Parse_If() {
        const int line = Take().Line;
        Stmt s;
        s.Kind = Stmt_Op::If;
        s.Line = line;
        s.Value = Parse_Expression();
        Expect_Word("then");
        if (!At_Statement_End()) Fail(QStringLiteral("Single-line 'if' is not supported"));
        Parse_Block(s.Body_Begin, s.Body_End);
        if (!Is_Word("end") || !Is_Word("if", 1))
            Fail_At(line, QStringLiteral("Expected 'end if' to close this 'if'"));
        Take();
        Take();
        return Add_Stmt(s);
    }
};

}  // namespace

bool Compile(const QString& text, const Script_Host& host, bool expression_only, Program& out,
             int& error_line, QString& error) {
    out = Program();
    std::vector<Token> tokens;
    if (!Script_Lexer::Tokenize(text, tokens, error_line, error)) return false;
    try {
        Parser parser(tokens, host, out);
        if (expression_only) {
            parser.Parse_Expression_Program();
        } else {
            parser.Parse_Program();
        }
    } catch (const Parse_Failure& f) {
        out = Program();
        error_line = f.Line;
        error = f.Message;
        return false;
    }
    return true;
}

}  // namespace Script_Tree
