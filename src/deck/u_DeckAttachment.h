// An object a higher layer keeps with a deck for the deck's whole life: the deck owns and
// destroys it without knowing its type.
#pragma once

class DeckAttachment {
public:
    DeckAttachment() = default;
    DeckAttachment(const DeckAttachment&) = delete;
    DeckAttachment& operator=(const DeckAttachment&) = delete;
    virtual ~DeckAttachment() = default;
};
