// The one way messages and questions reach the user: a window layer installs a handler that
// shows dialogs; without one (batch runs, tests) messages go to stderr and every question takes
// the answer that loses nothing, which the caller names.
#pragma once

#include <QString>

enum class MessageAnswer { Yes, No, Cancel };

// The buttons a question offers.
enum class QuestionButtons { YesNo, YesNoCancel };

class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    virtual void ShowMessage(const QString& text) = 0;
    virtual MessageAnswer AskQuestion(const QString& text, QuestionButtons buttons, MessageAnswer safeAnswer) = 0;
    // The short sound that confirms a change; silent unless the handler has a speaker.
    virtual void Beep() { }
};

// Shows the text and waits until it was seen.
void ShowMessage(const QString& text);
// Asks the question; safeAnswer is what a run without a person answers.
MessageAnswer AskQuestion(const QString& text, QuestionButtons buttons, MessageAnswer safeAnswer);
// The confirming sound; nothing without a handler.
void Beep();

// Installs the handler (nullptr returns to stderr and the safe answers); the caller keeps
// ownership. The previous handler is returned so that a scope can put it back.
MessageHandler* SetMessageHandler(MessageHandler* handler);
