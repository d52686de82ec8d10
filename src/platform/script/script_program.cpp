#include "platform/script/script_program.h"

#include <exception>
#include <limits>
#include <new>

#include "platform/script/script_operators.h"
#include "platform/script/script_tree.h"

using namespace Script_Tree;

QString Script_Error::Text() const {
    if (!Failed()) return {};
    return QStringLiteral("Line ") + QString::number(Line) + QStringLiteral(": ") + Message;
}

namespace {

// Characters a run may build in texts altogether, so a script cannot eat the memory.
constexpr qint64 Text_Budget = qint64(1) << 26;
constexpr int Small_Args = 8;

// Room for the arguments a call computes; only as many are made as it needs.
class Small_Arg_List {
  public:
    Small_Arg_List() {}
    ~Small_Arg_List() {
        for (int i = 0; i < Made; ++i) Values[i].~Script_Value();
    }
    Small_Arg_List(const Small_Arg_List&) = delete;
    Small_Arg_List& operator=(const Small_Arg_List&) = delete;

    Script_Value& Add() {
        new (&Values[Made]) Script_Value();
        return Values[Made++];
    }

  private:
    union {
        Script_Value Values[Small_Args];
    };
    int Made = 0;
};

struct Run_Failure {
    QString Message;
};

class Runner {
  public:
    Runner(const Program& program, std::vector<Script_Value>& variables, qint64 step_limit)
        : P(program), Vars(variables), Limit(step_limit) {
        Vars.assign(size_t(P.Variable_Names.size()), Script_Value());
        Cache.assign(size_t(P.Cache_Count), Script_Value());
        Cached.assign(size_t(P.Cache_Count), 0);
    }

    Script_Error Run_Statements() {
        return Guarded([this] { Exec_Block(P.Top_Begin, P.Top_End); });
    }

    Script_Error Evaluate(Script_Value& out) {
        Line = 1;
        return Guarded([&] { Eval_Into(P.Result, out); });
    }

  private:
    const Program& P;
    std::vector<Script_Value>& Vars;
    std::vector<Script_Value> Cache;
    std::vector<char> Cached;
    qint64 Limit;
    qint64 Steps = 0;
    qint64 Text_Left = Text_Budget;
    int Line = 0;
    QString Error;  // filled by the operators

    template <class F>
    Script_Error Guarded(F body) {
        Script_Error result;
        try {
            body();
        } catch (const Run_Failure& f) {
            result.Message = f.Message;
        } catch (const std::bad_alloc&) {
            result.Message = QStringLiteral("Out of memory");
        } catch (const std::exception& e) {
            result.Message = QString::fromUtf8(e.what());
        }
        if (result.Failed()) result.Line = Line;
        return result;
    }

    [[noreturn]] void Raise(const QString& message) { throw Run_Failure{message}; }

    void Step() {
        if (++Steps > Limit)
            Raise(QStringLiteral("The script was stopped after %1 steps (it may never end)")
                      .arg(Limit));
    }

    void Charge_Text(const Script_Value& v) {
        Text_Left -= v.Text_Value().size();
        if (Text_Left < 0) Raise(QStringLiteral("Out of string space"));
    }

    // The value of an expression. Constants, variables and results kept for the run are
    // handed out where they lie; anything else is computed into tmp.
    const Script_Value& Eval(int index, Script_Value& tmp) {
        // A small dispatch: each kind's work has its own routine, so a call saves no more
        // than that kind needs.
        const Expr& x = P.Exprs[size_t(index)];
        switch (x.Kind) {
            case Op::Constant:
                return P.Constants[size_t(x.Index)];
            case Op::Variable:
                return Vars[size_t(x.Index)];
            case Op::Call:
            case Op::Lower:
                return x.Cache < 0 ? Compute(x, tmp) : Kept(x);
            case Op::Property:
                return Eval_Property(x, tmp);
            case Op::Negate:
            case Op::Not:
                return Eval_Unary(x, tmp);
            case Op::Binary:
                return Eval_Binary(x, tmp);
            case Op::Fail:
                Raise(P.Messages[size_t(x.Index)]);
        }
        Raise(QStringLiteral("Internal error"));
    }

    // A call or LCase into out.
    Script_Value& Compute(const Expr& x, Script_Value& out) {
        if (x.Kind == Op::Call) return Eval_Call(x, out);
        return Eval_Lower(x, out);
    }

    // The result of a call with the same result all run long, made on first use.
    Q_NEVER_INLINE const Script_Value& Kept(const Expr& x) {
        const size_t slot = size_t(x.Cache);
        if (!Cached[slot]) {
            Compute(x, Cache[slot]);
            Cached[slot] = 1;
        }
        return Cache[slot];
    }

    Q_NEVER_INLINE Script_Value& Eval_Lower(const Expr& x, Script_Value& out) {
        Script_Value a;
        const Script_Value& v = Operand(x.A, a);
        // A text made for this call alone is lower-cased in place.
        if (&v == &a && a.Is_Text())
            out = Script_Value::From_Text(a.Take_Text().toLower());
        else
            Script_Ops::Lower_Case(v, out, Error);
        Charge_Text(out);
        return out;
    }

    Q_NEVER_INLINE Script_Value& Eval_Property(const Expr& x, Script_Value& out) {
        QString error;
        out = P.Properties[size_t(x.Index)]->Get(error);
        if (!error.isEmpty()) Raise(error);
        return out;
    }

    Q_NEVER_INLINE Script_Value& Eval_Unary(const Expr& x, Script_Value& out) {
        Script_Value a;
        const Script_Value& v = Operand(x.A, a);
        if (!(x.Kind == Op::Negate ? Script_Ops::Negate(v, out, Error)
                                   : Script_Ops::Not(v, out, Error)))
            Raise(Error);
        return out;
    }

    Q_NEVER_INLINE Script_Value& Eval_Binary(const Expr& x, Script_Value& out) {
        Script_Value a_tmp;
        Script_Value b_tmp;
        const Script_Value& a = Operand(x.A, a_tmp);
        const Script_Value& b = Operand(x.B, b_tmp);
        if (!Script_Ops::Apply(x.Operator, a, P.Exprs[size_t(x.A)].Hard, b,
                               P.Exprs[size_t(x.B)].Hard, out, Error))
            Raise(Error);
        if (x.Operator == Script_Ops::Binary::Concat || out.Is_Text()) Charge_Text(out);
        return out;
    }

    // Literals and variables, the most common operands, are handed out without a call of
    // Eval.
    const Script_Value& Operand(int index, Script_Value& tmp) {
        const Expr& x = P.Exprs[size_t(index)];
        if (x.Kind == Op::Constant) return P.Constants[size_t(x.Index)];
        if (x.Kind == Op::Variable) return Vars[size_t(x.Index)];
        return Eval(index, tmp);
    }

    // An argument where it lies; one computed for the call is made in the place room()
    // gives.
    template <class Room>
    const Script_Value* Arg(int index, Room room) {
        const Expr& a = P.Exprs[size_t(index)];
        if (a.Kind == Op::Constant) return &P.Constants[size_t(a.Index)];
        if (a.Kind == Op::Variable) return &Vars[size_t(a.Index)];
        return &Eval(index, room());
    }

    Q_NEVER_INLINE Script_Value& Eval_Call(const Expr& x, Script_Value& result) {
        const Script_Host_Function& f = *P.Functions[size_t(x.Index)];
        QString error;
        const int* arg = P.Args.data() + x.First_Arg;
        if (x.Arg_Count <= Small_Args) {
            Small_Arg_List room;
            const Script_Value* items[Small_Args];
            for (int i = 0; i < x.Arg_Count; ++i)
                items[i] = Arg(arg[i], [&]() -> Script_Value& { return room.Add(); });
            result = f.Call(Script_Args(items, size_t(x.Arg_Count)), error);
        } else {
            std::vector<Script_Value> room(size_t(x.Arg_Count));
            std::vector<const Script_Value*> items(size_t(x.Arg_Count));
            for (size_t i = 0; i < items.size(); ++i)
                items[i] = Arg(arg[i], [&]() -> Script_Value& { return room[i]; });
            result = f.Call(Script_Args(items.data(), items.size()), error);
        }
        if (!error.isEmpty()) Raise(error);
        return result;
    }

    // The value of an expression in a place of its own.
    void Eval_Into(int index, Script_Value& place) {
        const Script_Value& v = Operand(index, place);
        if (&v != &place) place = v;
    }

    // A comparison, the usual condition, gives its outcome without making a Boolean.
    bool Condition(int expr) {
        const Expr& x = P.Exprs[size_t(expr)];
        if (x.Kind == Op::Binary && Script_Ops::Is_Comparison(x.Operator)) {
            Script_Value a_tmp;
            Script_Value b_tmp;
            const Script_Value& a = Operand(x.A, a_tmp);
            const Script_Value& b = Operand(x.B, b_tmp);
            return Script_Ops::Comparison(x.Operator, a, P.Exprs[size_t(x.A)].Hard, b,
                                          P.Exprs[size_t(x.B)].Hard);
        }
        Script_Value tmp;
        bool b = false;
        if (!Operand(expr, tmp).To_Bool(b)) Raise(QStringLiteral("Type mismatch"));
        return b;
    }

    double Number(const Script_Value& v) {
        double d = 0;
        if (!v.To_Double(d)) Raise(QStringLiteral("Type mismatch"));
        return d;
    }

    void Exec_Block(int begin, int end) {
        for (int i = begin; i < end; ++i) Exec(P.Stmts[size_t(P.Blocks[size_t(i)])]);
    }

    void Exec(const Stmt& s) {
        Line = s.Line;
        Step();
        switch (s.Kind) {
            case Stmt_Op::Assign_Variable: {
                Script_Value tmp;
                const Script_Value& v = Operand(s.Value, tmp);
                if (&v == &tmp)
                    Vars[size_t(s.Target)] = std::move(tmp);
                else
                    Vars[size_t(s.Target)] = v;
                return;
            }
            case Stmt_Op::Assign_Property: {
                Script_Value tmp;
                const Script_Value& v = Operand(s.Value, tmp);
                QString error;
                P.Properties[size_t(s.Target)]->Set(v, error);
                if (!error.isEmpty()) Raise(error);
                return;
            }
            case Stmt_Op::Call: {
                Script_Value tmp;
                (void)Eval(s.Value, tmp);
                return;
            }
            case Stmt_Op::If:
                if (Condition(s.Value)) Exec_Block(s.Body_Begin, s.Body_End);
                return;
            case Stmt_Op::For:
                Exec_For(s);
                return;
            case Stmt_Op::Fail:
                Raise(P.Messages[size_t(s.Target)]);
        }
    }

    // The end value is taken once; the counter starts as the start value stands (True
    // stays True, an unset start Empty) and is read back every round, so the body may
    // move it, as in VBScript.
    void Exec_For(const Stmt& s) {
        Script_Value start;
        Eval_Into(s.Value, start);
        Script_Value limit;
        const double stop = Number(Operand(s.Limit, limit));
        (void)Number(start);
        Script_Value& counter = Vars[size_t(s.Target)];
        counter = start;
        const Script_Value one = Script_Value::From_Long(1);
        for (;;) {
            Line = s.Line;
            if (Number(counter) > stop) return;
            Step();
            Exec_Block(s.Body_Begin, s.Body_End);
            Line = s.Line;
            // A Long counter counts on as a Long while it fits, as adding 1 would.
            if (counter.Kind() == Script_Value::Type::Long &&
                counter.Long_Value() < std::numeric_limits<qint32>::max()) {
                counter = Script_Value::From_Long(counter.Long_Value() + 1);
                continue;
            }
            Script_Value next;
            if (!Script_Ops::Apply(Script_Ops::Binary::Add, counter, false, one, true, next, Error))
                Raise(Error);
            counter = next;
        }
    }
};

}  // namespace

Script_Program::Script_Program() = default;
Script_Program::~Script_Program() = default;
Script_Program::Script_Program(Script_Program&&) noexcept = default;
Script_Program& Script_Program::operator=(Script_Program&&) noexcept = default;

Script_Program Script_Program::Compile(const QString& text, const Script_Host& host,
                                       Script_Error& error) {
    error = Script_Error();
    Script_Program program;
    auto tree = std::make_unique<Program>();
    if (!Script_Tree::Compile(text, host, false, *tree, error.Line, error.Message)) return program;
    program.Tree = std::move(tree);
    return program;
}

Script_Error Script_Program::Run(qint64 step_limit) {
    if (!Tree) {
        Script_Error e;
        e.Line = 1;
        e.Message = QStringLiteral("The program was not compiled");
        return e;
    }
    Runner runner(*Tree, Variables, step_limit);
    return runner.Run_Statements();
}

Script_Value Script_Program::Variable(const QString& name) const {
    if (!Tree) return {};
    const auto it = Tree->Variable_Index.constFind(name.toLower());
    if (it == Tree->Variable_Index.constEnd() || size_t(*it) >= Variables.size()) return {};
    return Variables[size_t(*it)];
}

Script_Error Script_Run(const QString& text, const Script_Host& host, qint64 step_limit) {
    Script_Error error;
    Script_Program program = Script_Program::Compile(text, host, error);
    if (!program.Is_Valid()) return error;
    return program.Run(step_limit);
}

bool Script_Evaluate(const QString& expression, const Script_Host& host, Script_Value& result,
                     Script_Error& error) {
    error = Script_Error();
    result = Script_Value();
    Program tree;
    if (!Script_Tree::Compile(expression, host, true, tree, error.Line, error.Message))
        return false;
    std::vector<Script_Value> variables;
    Runner runner(tree, variables, Script_Default_Step_Limit);
    error = runner.Evaluate(result);
    if (error.Failed()) result = Script_Value();
    return !error.Failed();
}
