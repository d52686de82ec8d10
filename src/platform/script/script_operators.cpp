#include "platform/script/script_operators.h"

#include <cmath>
#include <limits>

namespace Script_Ops {

namespace {

using Type = Script_Value::Type;

const QString& Type_Mismatch() {
    static const QString s = QStringLiteral("Type mismatch");
    return s;
}
const QString& Overflow() {
    static const QString s = QStringLiteral("Overflow");
    return s;
}
const QString& Division_By_Zero() {
    static const QString s = QStringLiteral("Division by zero");
    return s;
}

// Empty, Boolean and Long count in whole numbers; the result stays a Long while it fits.
bool Is_Whole(const Script_Value& v) {
    return v.Kind() == Type::Empty || v.Kind() == Type::Boolean || v.Kind() == Type::Long;
}

qint64 Whole_Of(const Script_Value& v) {
    if (v.Kind() == Type::Boolean) return v.Bool_Value() ? -1 : 0;
    if (v.Kind() == Type::Long) return v.Long_Value();
    return 0;
}

Script_Value From_Whole(qint64 v) {
    if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
        return Script_Value::From_Long(qint32(v));
    return Script_Value::From_Double(double(v));
}

Q_NEVER_INLINE bool Real_Fault(double v, QString& error) {
    error = std::isnan(v) ? QStringLiteral("Invalid procedure call or argument") : Overflow();
    return false;
}

bool Real_Result(double v, Script_Value& out, QString& error) {
    if (!std::isfinite(v)) return Real_Fault(v, error);
    out = Script_Value::From_Double(v);
    return true;
}

bool Numbers(const Script_Value& a, const Script_Value& b, double& x, double& y, QString& error) {
    if (!a.To_Double(x) || !b.To_Double(y)) {
        error = Type_Mismatch();
        return false;
    }
    return true;
}

bool Arithmetic(Binary op, const Script_Value& a, const Script_Value& b, Script_Value& out,
                QString& error) {
    if (Is_Whole(a) && Is_Whole(b) &&
        (op == Binary::Add || op == Binary::Sub || op == Binary::Mul)) {
        const qint64 x = Whole_Of(a);
        const qint64 y = Whole_Of(b);
        out = From_Whole(op == Binary::Add ? x + y : op == Binary::Sub ? x - y : x * y);
        return true;
    }
    double x = 0;
    double y = 0;
    if (!Numbers(a, b, x, y, error)) return false;
    switch (op) {
        case Binary::Add:
            return Real_Result(x + y, out, error);
        case Binary::Sub:
            return Real_Result(x - y, out, error);
        case Binary::Mul:
            return Real_Result(x * y, out, error);
        case Binary::Div:
            if (y == 0) {
                error = x == 0 ? Overflow() : Division_By_Zero();
                return false;
            }
            return Real_Result(x / y, out, error);
        case Binary::Pow:
            if (x == 0 && y < 0) {
                error = Division_By_Zero();
                return false;
            }
            return Real_Result(std::pow(x, y), out, error);
        default:
            break;
    }
    error = Type_Mismatch();
    return false;
}

bool Integer_Division(Binary op, const Script_Value& a, const Script_Value& b, Script_Value& out,
                      QString& error) {
    qint32 x = 0;
    qint32 y = 0;
    if (!To_Long(a, x, error) || !To_Long(b, y, error)) return false;
    if (y == 0) {
        error = Division_By_Zero();
        return false;
    }
    if (op == Binary::Mod) {
        out = Script_Value::From_Long(y == -1 ? 0 : x % y);
        return true;
    }
    const qint64 q = qint64(x) / qint64(y);
    if (q > std::numeric_limits<qint32>::max()) {
        error = Overflow();
        return false;
    }
    out = Script_Value::From_Long(qint32(q));
    return true;
}

// -1, 0 or 1.
template <class T>
int Order(T x, T y) {
    return x < y ? -1 : (y < x ? 1 : 0);
}

int Text_Order(const QString& x, const QString& y) {
    const int c = QString::compare(x, y, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int Number_Order(const Script_Value& a, const Script_Value& b) {
    if (Is_Whole(a) && Is_Whole(b)) return Order(Whole_Of(a), Whole_Of(b));
    double x = 0;
    double y = 0;
    a.To_Double(x);
    b.To_Double(y);
    return Order(x, y);
}

// Number against text, by the literal rules above; negative when the number comes first.
int Mixed_Order(const Script_Value& number, bool number_hard, const Script_Value& text,
                bool text_hard) {
    if (number_hard) {
        double y = 0;
        if (text.To_Double(y)) {
            double x = 0;
            number.To_Double(x);
            return Order(x, y);
        }
        return -1;
    }
    if (text_hard) return Text_Order(number.To_String(), text.Text_Value());
    return -1;
}

int Compare(const Script_Value& a, bool a_hard, const Script_Value& b, bool b_hard) {
    const Type ta = a.Kind();
    const Type tb = b.Kind();
    if (ta == Type::Empty && tb == Type::Empty) return 0;
    if (ta == Type::String && tb == Type::String) return Text_Order(a.Text_Value(), b.Text_Value());
    if (ta == Type::Empty)
        return tb == Type::String ? Text_Order(QString(), b.Text_Value()) : Number_Order(a, b);
    if (tb == Type::Empty)
        return ta == Type::String ? Text_Order(a.Text_Value(), QString()) : Number_Order(a, b);
    if (ta != Type::String && tb != Type::String) return Number_Order(a, b);
    if (tb == Type::String) return Mixed_Order(a, a_hard, b, b_hard);
    return -Mixed_Order(b, b_hard, a, a_hard);
}

// A Boolean, or a text that reads "True" or "False": And, Or and Not keep these logical.
bool Logical_Bool(const Script_Value& v, bool& out) {
    if (v.Kind() == Type::Boolean) {
        out = v.Bool_Value();
        return true;
    }
    double d = 0;
    return v.Kind() == Type::String && !v.To_Double(d) && v.To_Bool(out);
}

// Operands of And, Or and Not that are not both logical become Longs.
bool Logical_Long(const Script_Value& v, qint32& out, QString& error) {
    if (v.Kind() == Type::String) {
        bool b = false;
        double d = 0;
        if (!v.To_Double(d)) {
            if (!v.To_Bool(b)) {
                error = Type_Mismatch();
                return false;
            }
            out = b ? -1 : 0;
            return true;
        }
    }
    return To_Long(v, out, error);
}

}  // namespace

bool To_Long(const Script_Value& a, qint32& out, QString& error) {
    if (Is_Whole(a)) {
        out = qint32(Whole_Of(a));
        return true;
    }
    double d = 0;
    if (!a.To_Double(d)) {
        error = Type_Mismatch();
        return false;
    }
    const double r = std::nearbyint(d);  // the default rounding: half to even
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        error = Overflow();
        return false;
    }
    out = qint32(r);
    return true;
}

bool Apply(Binary op, const Script_Value& a, bool a_hard, const Script_Value& b, bool b_hard,
           Script_Value& out, QString& error) {
    switch (op) {
        case Binary::Add:
            // Two texts join; an Empty side gives the other side unchanged.
            if (a.Is_Text() && b.Is_Text())
                return Apply(Binary::Concat, a, a_hard, b, b_hard, out, error);
            if (a.Is_Empty() && !b.Is_Empty()) {
                out = b.Kind() == Type::Boolean ? From_Whole(Whole_Of(b)) : b;
                return true;
            }
            if (b.Is_Empty() && !a.Is_Empty()) {
                out = a.Kind() == Type::Boolean ? From_Whole(Whole_Of(a)) : a;
                return true;
            }
            return Arithmetic(op, a, b, out, error);
        case Binary::Sub:
        case Binary::Mul:
        case Binary::Div:
        case Binary::Pow:
            return Arithmetic(op, a, b, out, error);
        case Binary::Int_Div:
        case Binary::Mod:
            return Integer_Division(op, a, b, out, error);
        case Binary::Concat: {
            const QString x = a.To_String();
            const QString y = b.To_String();
            if (x.size() + y.size() > Max_Text_Length) {
                error = QStringLiteral("Out of string space");
                return false;
            }
            out = Script_Value::From_Text(y.isEmpty() ? x : x.isEmpty() ? y : x + y);
            return true;
        }
        case Binary::Eq:
        case Binary::Ne:
        case Binary::Lt:
        case Binary::Gt:
        case Binary::Le:
        case Binary::Ge:
            out = Script_Value::From_Bool(Comparison(op, a, a_hard, b, b_hard));
            return true;
        case Binary::And:
        case Binary::Or: {
            bool p = false;
            bool q = false;
            if (Logical_Bool(a, p) && Logical_Bool(b, q)) {
                out = Script_Value::From_Bool(op == Binary::And ? p && q : p || q);
                return true;
            }
            qint32 x = 0;
            qint32 y = 0;
            if (!Logical_Long(a, x, error) || !Logical_Long(b, y, error)) return false;
            out = Script_Value::From_Long(op == Binary::And ? (x & y) : (x | y));
            return true;
        }
    }
    error = Type_Mismatch();
    return false;
}

bool Comparison(Binary op, const Script_Value& a, bool a_hard, const Script_Value& b, bool b_hard) {
    switch (op) {
        case Binary::Eq:
        case Binary::Ne: {
            // Two texts are equal or not without ranking them.
            const bool equal = a.Is_Text() && b.Is_Text() ? a.Text_Value() == b.Text_Value()
                                                          : Compare(a, a_hard, b, b_hard) == 0;
            return equal == (op == Binary::Eq);
        }
        case Binary::Lt:
            return Compare(a, a_hard, b, b_hard) < 0;
        case Binary::Gt:
            return Compare(a, a_hard, b, b_hard) > 0;
        case Binary::Le:
            return Compare(a, a_hard, b, b_hard) <= 0;
        case Binary::Ge:
            return Compare(a, a_hard, b, b_hard) >= 0;
        default:
            break;
    }
    return false;
}

bool Negate(const Script_Value& a, Script_Value& out, QString& error) {
    if (Is_Whole(a)) {
        out = From_Whole(-Whole_Of(a));
        return true;
    }
    double d = 0;
    if (!a.To_Double(d)) {
        error = Type_Mismatch();
        return false;
    }
    out = Script_Value::From_Double(-d);
    return true;
}

bool Not(const Script_Value& a, Script_Value& out, QString& error) {
    bool p = false;
    if (Logical_Bool(a, p)) {
        out = Script_Value::From_Bool(!p);
        return true;
    }
    qint32 x = 0;
    if (!Logical_Long(a, x, error)) return false;
    out = Script_Value::From_Long(~x);
    return true;
}

bool Lower_Case(const Script_Value& a, Script_Value& out, QString& error) {
    (void)error;
    out = Script_Value::From_Text(a.Is_Text() ? a.Text_Value().toLower() : a.To_String().toLower());
    return true;
}

}  // namespace Script_Ops
