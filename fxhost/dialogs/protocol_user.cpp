/*
 * Turns what is on the screen into one compact JSON line and reads answer lines back as queued
 * actions. NextAction writes the view with any pending refusals, reads a line, and then refuses
 * it, ends the run, or queues its parsed actions, repeating until an action is queued; later calls
 * take from that queue without writing a view. Refused empties the queue and keeps the reason for
 * the next view, and Unused hands back what is still queued.
 */
#include "fxhost/dialogs/protocol_user.h"

#include <istream>
#include <ostream>
#include <utility>

#include <nlohmann/json.hpp>

#include "fxhost/dialogs/dialog_layout.h"

namespace fxhost {

namespace {

using nlohmann::json;

json FrameJson(const LayoutFrame& f) {
  return json{{"left", f.left}, {"top", f.top}, {"width", f.width}, {"height", f.height}};
}

json ControlJson(const ControlView& c) {
  json control{{"id", c.id},           {"kind", ControlKindName(c.kind)},
               {"label", c.label},     {"visible", c.visible},
               {"enabled", c.enabled}, {"frame", FrameJson(c.frame)}};
  // Fields beyond the common ones are written only for the kinds that have them; a label adds
  // none.
  switch (c.kind) {
    case ControlKind::kButton: control["default"] = c.isDefault; break;
    case ControlKind::kRadio:
      control["on"] = c.on;
      control["group"] = c.group;
      break;
    case ControlKind::kCheckBox: control["on"] = c.on; break;
    case ControlKind::kNumber: control["text"] = c.text; break;
    case ControlKind::kArrows:
      control["field"] = c.field;
      control["min"] = c.min;
      control["max"] = c.max;
      break;
    case ControlKind::kLabel: break;
  }
  return control;
}

json DialogJson(const DialogView& d) {
  json controls = json::array();
  for (const ControlView& c : d.controls) controls.push_back(ControlJson(c));
  // The window's four edges come from the glue frame, so they are y-downward like the positions
  // the plug-in stores.
  return json{
      {"id", d.id},
      {"title", d.title},
      {"window",
       {{"left", d.frame.left}, {"top", d.frame.top}, {"right", d.frame.right}, {"bottom", d.frame.bottom}}},
      {"width", d.contentWidth},
      {"height", d.contentHeight},
      {"focus", d.focus},
      {"controls", std::move(controls)}};
}

json BoxJson(const MessageBoxView& b) {
  json answers = json::array();
  for (short answer : b.answers) answers.push_back(AnswerWord(answer));
  return json{{"text", b.text}, {"style", b.style}, {"answers", std::move(answers)}};
}

}  // namespace

std::string UserViewJson(const UserView& view, const std::vector<std::string>& refusals) {
  json message{{"event", "dialog"}};
  // A missing dialog or box is sent as JSON null rather than left out.
  message["dialog"] = view.dialog != nullptr ? DialogJson(*view.dialog) : json(nullptr);
  message["box"] = view.box != nullptr ? BoxJson(*view.box) : json(nullptr);
  message["refused"] = refusals;
  // Text the plug-in wrote need not be UTF-8; it is replaced, never a reason to stop.
  return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

ProtocolUser::ProtocolUser(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

std::optional<UserAction> ProtocolUser::NextAction(const UserView& view) {
  while (queued_.empty()) {
    out_ << UserViewJson(view, refusals_) << "\n" << std::flush;
    // Refusals are cleared once sent, so each one is told exactly once, with the view written
    // after it.
    refusals_.clear();
    std::string line;
    if (!std::getline(in_, line)) return std::nullopt;
    // Every line read is counted, a refused one too, so a place names the line as it stands in the
    // input.
    ++line_;
    // With exceptions off, text that does not parse gives a discarded value, which is not an
    // object and so is refused below.
    const json request = json::parse(line, nullptr, false);
    const std::string where = "action line " + std::to_string(line_);
    if (!request.is_object() || !request.contains("op") || !request["op"].is_string()) {
      refusals_.push_back(where + ": not a JSON object with an \"op\"");
      continue;
    }
    const std::string op = request["op"].get<std::string>();
    if (op == "cancel") return std::nullopt;
    if (op != "action" || !request.contains("actions") || !request["actions"].is_string()) {
      refusals_.push_back(where + ": a dialog waits: send {\"op\":\"action\",\"actions\":\"...\"} or " +
                          "{\"op\":\"cancel\"}");
      continue;
    }
    Result<std::vector<UserAction>> actions = ParseScript(request["actions"].get<std::string>(), where);
    if (!actions) {
      refusals_.push_back(actions.error());
      continue;
    }
    for (UserAction& action : *actions) queued_.push_back(std::move(action));
  }
  UserAction action = std::move(queued_.front());
  queued_.pop_front();
  return action;
}

bool ProtocolUser::Refused(const UserAction& action, const std::string& reason) {
  // The rest of the line was written for a dialog that did not take this action.
  queued_.clear();
  refusals_.push_back((action.where.empty() ? std::string() : action.where + ": ") + action.Text() + ": " +
                      reason);
  return true;
}

std::vector<UserAction> ProtocolUser::Unused() const { return {queued_.begin(), queued_.end()}; }

}  // namespace fxhost
