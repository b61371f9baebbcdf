/*
 * Renders a message as one string; an empty file gives "[Hint] (3:7): " before the text.
 */
#include "scripting/lang/pl_message.h"

std::string TPLMessage::ToString() const {
  const char* name = kind == TPLMessageKind::Error ? "Error" : kind == TPLMessageKind::Warning ? "Warning" : "Hint";
  return std::string("[") + name + "] " + file + "(" + std::to_string(row) + ":" + std::to_string(col) + "): " + text;
}
