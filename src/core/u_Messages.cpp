/*
 * Sends messages, questions and beeps to the handler held in a function-local static, or writes
 * them to stderr when none is installed. SetMessageHandler swaps that pointer and returns the old
 * one. Each call reads the pointer afresh, so a swap applies from the next call.
 */
#include "u_Messages.h"

#include <cstdio>

namespace {

MessageHandler*& Installed()
{
    static MessageHandler* handler = nullptr;
    return handler;
}

const char* AnswerText(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Yes:
        return "Yes";
    case MessageAnswer::No:
        return "No";
    case MessageAnswer::Cancel:
        return "Cancel";
    }
    // Reached only for a value outside the three enumerators; the stderr line then shows an empty
    // answer.
    return "";
}

} // namespace

void ShowMessage(const QString& text)
{
    if (MessageHandler* handler = Installed()) {
        handler->ShowMessage(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

MessageAnswer AskQuestion(const QString& text, QuestionButtons buttons, MessageAnswer safeAnswer)
{
    if (MessageHandler* handler = Installed())
        return handler->AskQuestion(text, buttons, safeAnswer);
    std::fprintf(stderr, "%s (answered %s)\n", text.toLocal8Bit().constData(), AnswerText(safeAnswer));
    return safeAnswer;
}

void Beep()
{
    if (MessageHandler* handler = Installed())
        handler->Beep();
}

MessageHandler* SetMessageHandler(MessageHandler* handler)
{
    MessageHandler* previous = Installed();
    Installed() = handler;
    return previous;
}
