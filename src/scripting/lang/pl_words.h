// The compiler's message texts.
#pragma once

#include <string>

// The fixed texts are constant pointers to literals, so they need no set-up at start and can serve
// in the initialisers of other sources. They hold no place of their own: file, row and column
// travel beside the text in the message, as the preprocessor's Fail fills them in.
inline constexpr const char* PLW_SyntaxError = "Syntax error";
inline constexpr const char* PLW_IdentExpected = "Identifier expected";
// One text stands for two faults, so the position reported with it has to show which one is meant.
inline constexpr const char* PLW_BadCharacter = "Invalid character or unterminated text";
inline constexpr const char* PLW_TooDeep = "Nesting too deep";
inline constexpr const char* PLW_FrameTooLarge = "Too many variables";
inline constexpr const char* PLW_TypeMismatch = "Type mismatch";
inline constexpr const char* PLW_NoClasses = "Script classes are not supported";
inline constexpr const char* PLW_NoUnits = "Units are not supported";
inline constexpr const char* PLW_NotSupported = "Not supported";
inline constexpr const char* PLW_ConstExpected = "Constant expression expected";
inline constexpr const char* PLW_VariableExpected = "Variable expected";
inline constexpr const char* PLW_ParamCount = "Invalid number of parameters";
inline constexpr const char* PLW_NoResult = "Procedure has no result";
inline constexpr const char* PLW_NotInLoop = "BREAK or CONTINUE outside a loop";
inline constexpr const char* PLW_Unsatisfied = "Unsatisfied forward declaration";
inline constexpr const char* PLW_ReservedWord = "Reserved word";
inline constexpr const char* PLW_DivByZero = "Division by zero";
inline constexpr const char* PLW_Range = "Constant out of range";
inline constexpr const char* PLW_ReadOnly = "Property is read only";
inline constexpr const char* PLW_WriteOnly = "Property is write only";
inline constexpr const char* PLW_ClassExpected = "Class type expected";
inline constexpr const char* PLW_RecordOrClassExpected = "Record or class expected";
inline constexpr const char* PLW_BadExternal = "Invalid external declaration";
inline constexpr const char* PLW_LibraryType = "Type not supported by library functions";
inline constexpr const char* PLW_JumpIntoBlock = "Cannot jump into a loop or try block";

// Texts that quote a name are built at each call and returned by value, so the caller owns the
// result. The name goes in exactly as passed, with no change of case: Foo gives Unknown identifier
// 'Foo'.
inline std::string PLW_UnknownIdent(const std::string& name) { return "Unknown identifier '" + name + "'"; }
inline std::string PLW_Duplicate(const std::string& name) { return "Duplicate identifier '" + name + "'"; }
inline std::string PLW_UnknownUnit(const std::string& name) { return "Unit '" + name + "' not found or contains errors"; }
inline std::string PLW_NeverUsed(const std::string& name) { return "Variable '" + name + "' never used"; }
inline std::string PLW_ResultUnset(const std::string& name) { return "Function result value of '" + name + "' may be undefined"; }
inline std::string PLW_LabelNotPlaced(const std::string& name) { return "Label '" + name + "' is declared but not placed"; }
// Gives the name but no reason; a check such as PS_CheckEventDeclaration puts the reason in a
// message of its own.
inline std::string PLW_ExportRefused(const std::string& name) { return "Invalid declaration of '" + name + "'"; }
