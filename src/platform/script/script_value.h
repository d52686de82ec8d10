#pragma once

#include <QString>
#include <QStringView>
#include <utility>

// One value of the script language, as VBScript keeps it: Empty, Boolean, Long (32-bit),
// Double or String. Copying is cheap (texts are shared).
class Script_Value {
  public:
    enum class Type : unsigned char { Empty, Boolean, Long, Double, String };

    Script_Value() = default;
    // Inline: every operator makes its result with these.
    static Script_Value From_Bool(bool value) {
        Script_Value v;
        v.Value_Type = Type::Boolean;
        v.Whole = value ? 1 : 0;
        return v;
    }
    static Script_Value From_Long(qint32 value) {
        Script_Value v;
        v.Value_Type = Type::Long;
        v.Whole = value;
        return v;
    }
    static Script_Value From_Double(double value) {
        Script_Value v;
        v.Value_Type = Type::Double;
        v.Real = value;
        return v;
    }
    static Script_Value From_Text(QString text) {
        Script_Value v;
        v.Value_Type = Type::String;
        v.Text = std::move(text);
        return v;
    }

    Type Kind() const { return Value_Type; }
    bool Is_Empty() const { return Value_Type == Type::Empty; }
    bool Is_Text() const { return Value_Type == Type::String; }
    // Boolean, Long and Double take part in arithmetic as numbers (True is -1).
    bool Is_Number() const {
        return Value_Type == Type::Boolean || Value_Type == Type::Long ||
               Value_Type == Type::Double;
    }
    bool Bool_Value() const { return Whole != 0; }
    qint32 Long_Value() const { return qint32(Whole); }
    double Double_Value() const { return Real; }
    const QString& Text_Value() const { return Text; }
    // The text, taken out of a value that is no longer needed (it is left Empty), so it can
    // be changed in place.
    QString Take_Text();

    // The text CStr gives: "" for Empty, "True"/"False", numbers as VBScript writes them.
    QString To_String() const;
    // The number the value stands for in arithmetic; false where VBScript raises
    // "Type mismatch" (a text that is no number).
    bool To_Double(double& out) const {
        switch (Value_Type) {
            case Type::Empty:
                out = 0;
                return true;
            case Type::Boolean:
                out = Whole != 0 ? -1 : 0;
                return true;
            case Type::Long:
                out = double(Whole);
                return true;
            case Type::Double:
                out = Real;
                return true;
            case Type::String:
                return Text_Double(out);
        }
        return false;
    }
    // CBool: numbers are true when not 0, texts "True"/"False" or numbers; false where
    // VBScript raises "Type mismatch".
    bool To_Bool(bool& out) const {
        if (Value_Type == Type::String) return Text_Bool(out);
        double d = 0;
        (void)To_Double(d);
        out = d != 0;
        return true;
    }

    // Whether the text is a number as VBScript reads one in an English locale (blanks
    // around it, a sign, digits with "," grouping and a decimal point, an exponent, or &H
    // hex digits).
    static bool Parse_Number(QStringView text, double& out);
    // A Double as VBScript writes it: up to 15 significant digits, exponent form ("1E+15",
    // "1E-05") outside the fixed range.
    static QString Format_Double(double value);

    // Same type and same value (tests and hosts that compare results).
    bool Same_As(const Script_Value& other) const;

  private:
    // To_Double and To_Bool of a String; numbers are read inline, the calls a run makes
    // most.
    bool Text_Double(double& out) const;
    bool Text_Bool(bool& out) const;

    Type Value_Type = Type::Empty;
    // Boolean (0 or 1) and Long. For a String, what reading it as a number gave, kept
    // because loops read the same text again and again: 0 not yet read, 1 a number (in
    // Real), 2 no number.
    mutable qint64 Whole = 0;
    mutable double Real = 0;
    QString Text;
};

// A value as a text, as CStr writes it, for a host function that reads its argument as
// one: a text is used where it lies, so no text is copied.
class Script_Text {
  public:
    explicit Script_Text(const Script_Value& v)
        : Made(v.Is_Text() ? QString() : v.To_String()),
          Text(v.Is_Text() ? v.Text_Value() : Made) {}
    Script_Text(const Script_Text&) = delete;
    Script_Text& operator=(const Script_Text&) = delete;

    const QString& Get() const { return Text; }
    operator const QString&() const { return Text; }

  private:
    QString Made;
    const QString& Text;
};
