#pragma once
// The client of an in-place text entry. The editor root hands the window context a proxy
// linked to the client, so an entry can end safely after the client was deleted.
#include <string>

class TextEditDialogUserProxy;

class TextEditDialogUser {
public:
    TextEditDialogUser() = default;
    TextEditDialogUser(const TextEditDialogUser&) = delete;
    TextEditDialogUser& operator=(const TextEditDialogUser&) = delete;
    // Unlinks the proxy that points here.
    virtual ~TextEditDialogUser();
    // The entered text, or null when the entry was cancelled.
    virtual void TextEditDone(const std::string* text) = 0;

    TextEditDialogUserProxy* GetProxy() const { return mProxy; }

private:
    friend class TextEditDialogUserProxy;
    TextEditDialogUserProxy* mProxy = nullptr;
};
