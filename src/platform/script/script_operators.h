#pragma once

#include <QString>

#include "platform/script/script_value.h"

// The operators of the script language with VBScript's rules for mixed types.
namespace Script_Ops {

enum class Binary : unsigned char {
    Add,
    Sub,
    Mul,
    Div,
    Int_Div,
    Mod,
    Pow,
    Concat,
    // Eq to Ge in the order of the comparison signs of Script_Lexer::Punct.
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    And,
    Or
};

// The longest text a script may build.
constexpr qsizetype Max_Text_Length = qsizetype(1) << 24;

constexpr bool Is_Comparison(Binary op) {
    return op >= Binary::Eq && op <= Binary::Ge;
}

// "Hard" operands are literals: comparing a number with a text converts the text to a
// number when the number is a literal, the number to a text when only the text is one,
// and otherwise ranks every number below every text. False with VBScript's error text
// ("Type mismatch", "Division by zero", "Overflow", ...).
bool Apply(Binary op, const Script_Value& a, bool a_hard, const Script_Value& b, bool b_hard,
           Script_Value& out, QString& error);
// The outcome of a comparison operator (Is_Comparison), which never fails: what Apply gives
// as a Boolean.
bool Comparison(Binary op, const Script_Value& a, bool a_hard, const Script_Value& b, bool b_hard);
bool Negate(const Script_Value& a, Script_Value& out, QString& error);
bool Not(const Script_Value& a, Script_Value& out, QString& error);
// CLng: rounds half to even; "Overflow" outside the 32-bit range.
bool To_Long(const Script_Value& a, qint32& out, QString& error);
bool Lower_Case(const Script_Value& a, Script_Value& out, QString& error);

}  // namespace Script_Ops
