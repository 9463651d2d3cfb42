#pragma once
// A scripted window host: answers the login dialog with the given fields and records what the
// core asked the window to show.
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LoginKivo.h"
#include "WindowHost.h"

class FakeHost : public IWindowHost {
public:
  // Login answer: the three fields, and whether OK (true) or Cancel is pressed.
  std::string empresa = "001", usuario = "operador", senha = "kivo123";
  bool loginOk = true;
  // The dialog is answered this many times, then cancelled (-1: never); each answer after the
  // first takes the next of `proximasSenhas` when there is one.
  int loginsAntesDeCancelar = -1;
  std::vector<std::string> proximasSenhas;
  int logins = 0;
  std::vector<std::pair<std::string, std::string>> campos;  // user and company shown by each dialog
  std::vector<std::string> loginErrors;  // messages of the OK button while a field was empty

  std::vector<std::string> messages;
  std::vector<std::string> captions;
  std::vector<std::string> inputBoxes;   // the value each input box was shown with
  int processMessages = 0;
  bool closed = false;
  std::function<void()> onProcessMessages;
  // The window's clock. Unset, every reading is a second after the last, so that no caption
  // waits; a test of the pacing sets its own.
  std::function<std::chrono::steady_clock::time_point()> relogio;

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string& value) override {
    inputBoxes.push_back(value);
    return value;
  }
  bool RunLogin(TfrloginKivo& dialog) override {
    campos.push_back({dialog.Edit2.Text, dialog.Edit1.Text});
    if (logins > 0 && !proximasSenhas.empty()) {
      senha = proximasSenhas.front();
      proximasSenhas.erase(proximasSenhas.begin());
    }
    if (loginsAntesDeCancelar >= 0 && logins >= loginsAntesDeCancelar) loginOk = false;
    ++logins;
    if (!loginOk) {
      dialog.btnCancelarClick();
      return false;
    }
    dialog.SetCodigoEmpresa(empresa);
    dialog.Edit2.Text = usuario;
    dialog.Edit3.Text = senha;
    try {
      dialog.btnOKClick();
    } catch (const std::exception& e) {
      loginErrors.push_back(e.what());
      return false;
    }
    return true;
  }
  void SetCaption(const std::string& caption) override { captions.push_back(caption); }
  void ProcessMessages() override {
    ++processMessages;
    if (onProcessMessages) onProcessMessages();
  }
  void Close() override { closed = true; }
  void ControlsChanged() override {}
  std::chrono::steady_clock::time_point Agora() override {
    if (relogio) return relogio();
    return agora_ += std::chrono::seconds(1);
  }

private:
  std::chrono::steady_clock::time_point agora_{};
};
