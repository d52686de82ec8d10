#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/script/script_value.h"

// The arguments of a host call. Each one is handed over where it lies (a literal, a
// variable, a result kept for the run), so passing it copies no text.
class Script_Args {
  public:
    Script_Args() = default;
    Script_Args(const Script_Value* const* items, size_t count) : Items(items), Count(count) {}

    size_t size() const { return Count; }
    bool empty() const { return Count == 0; }
    const Script_Value& operator[](size_t i) const { return *Items[i]; }

    class Iterator {
      public:
        explicit Iterator(const Script_Value* const* at) : At(at) {}
        const Script_Value& operator*() const { return **At; }
        Iterator& operator++() {
            ++At;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

      private:
        const Script_Value* const* At;
    };
    Iterator begin() const { return Iterator(Items); }
    Iterator end() const { return Iterator(Items + Count); }

  private:
    const Script_Value* const* Items = nullptr;
    size_t Count = 0;
};
// A host function: its arguments as values, its result as a value. Setting the error text
// raises a run-time error that stops the script.
using Script_Function = std::function<Script_Value(Script_Args args, QString& error)>;
// Setting the error text (a getter that cannot read, a setter that refuses the value) raises
// a run-time error that stops the script.
using Script_Getter = std::function<Script_Value(QString& error)>;
using Script_Setter = std::function<void(const Script_Value& value, QString& error)>;

struct Script_Property {
    QString Name;
    Script_Getter Get;
    Script_Setter Set;  // empty: read-only
};

// An object of the host: named properties and named member objects (a window and its
// controls). Names are matched without regard to letter case.
class Script_Object {
  public:
    // A later property or member of the same name replaces the earlier one.
    void Add_Property(const QString& name, Script_Getter get, Script_Setter set = {});
    void Add_Member(const QString& name, Script_Object& member);

    const Script_Property* Find_Property(const QString& name) const;
    Script_Object* Find_Member(const QString& name) const;

  private:
    std::vector<std::unique_ptr<Script_Property>> Properties;
    QHash<QString, int> Property_Index;  // lower-case name
    QHash<QString, Script_Object*> Members;
};

struct Script_Host_Function {
    QString Name;
    int Arg_Count = -1;  // -1: any number
    // The same arguments always give the same result, so a call with constant arguments
    // is made once per run.
    bool Pure = false;
    Script_Function Call;
};

// Everything a script can reach: the functions and objects registered here, nothing else
// (no files, processes, network or environment). A program compiled against a host keeps
// pointers into it: the host must outlive the program and not change while it is in use.
class Script_Host {
  public:
    Script_Host();
    ~Script_Host();
    Script_Host(const Script_Host&) = delete;
    Script_Host& operator=(const Script_Host&) = delete;

    // arg_count -1 accepts any number of arguments. A later function or object of the
    // same name replaces the earlier one.
    void Add_Function(const QString& name, int arg_count, Script_Function call, bool pure = false);
    // A new object owned by the host, known under the global name (empty: only reachable
    // as a member of another object).
    Script_Object& Add_Object(const QString& name);
    // An existing object under one more global name.
    void Add_Object(const QString& name, Script_Object& object);

    const Script_Host_Function* Find_Function(const QString& name) const;
    Script_Object* Find_Object(const QString& name) const;

  private:
    std::vector<std::unique_ptr<Script_Host_Function>> Functions;
    std::vector<std::unique_ptr<Script_Object>> Objects;
    QHash<QString, Script_Host_Function*> Function_Names;  // lower-case name
    QHash<QString, Script_Object*> Object_Names;
};
