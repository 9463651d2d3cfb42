#pragma once
// What only a real window can do, as the core asks for it. The desktop program implements it
// with widgets, the command-line program with the terminal, tests with a scripted fake.
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TfrloginKivo;
class TfrQuery;

class IWindowHost {
public:
  virtual ~IWindowHost() = default;
  virtual void ShowMessage(const std::string& text) = 0;
  // The text typed, or nothing when the operator cancelled.
  virtual std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                              const std::string& value) = 0;
  // The same for a secret: what is typed is not shown.
  virtual std::optional<std::string> InputSenha(const std::string& caption, const std::string& prompt) {
    return InputBox(caption, prompt, "");
  }
  // Runs a step's long work. A window runs it off its own thread, keeps answering meanwhile and
  // then calls `fim` on its thread with the work's exception (null when it ended well); without
  // a window the work runs here and now, and what `fim` throws reaches the caller.
  virtual void EmSegundoPlano(std::function<void()> trabalho, std::function<void(std::exception_ptr)> fim) {
    std::exception_ptr erro;
    try {
      trabalho();
    } catch (...) {
      erro = std::current_exception();
    }
    fim(erro);
  }
  // Shows the login dialog modally; true when it closed with OK.
  virtual bool RunLogin(TfrloginKivo& dialog) = 0;
  // Shows the SQL console modally until the operator closes it. A host without windows (the
  // command line) has no console.
  virtual void RunQueryWindow(TfrQuery& /*window*/) {}
  // Shows the console and hands it over: a window keeps it open beside itself and closes it when
  // the operator does. By default it is shown modally and closed here.
  virtual void ShowQueryWindow(std::unique_ptr<TfrQuery> window);
  virtual void SetCaption(const std::string& caption) = 0;
  // The clock that paces the repaints of a long step; tests drive their own.
  virtual std::chrono::steady_clock::time_point Agora() { return std::chrono::steady_clock::now(); }
  // Lets the window repaint and take pending events during a long step.
  virtual void ProcessMessages() = 0;
  virtual void Close() = 0;
  // Control states or texts changed: the view mirrors them again.
  virtual void ControlsChanged() = 0;
};
