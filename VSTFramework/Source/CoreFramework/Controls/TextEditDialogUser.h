#pragma once
// The client of an in-place text entry. The editor root hands the window context a proxy
// linked to the client, so an entry can end safely after the client was deleted.
#include <string>
#include <vector>

class TextEditDialogUserProxy;

class TextEditDialogUser {
public:
    TextEditDialogUser() = default;
    TextEditDialogUser(const TextEditDialogUser&) = delete;
    TextEditDialogUser& operator=(const TextEditDialogUser&) = delete;
    // Unlinks every proxy that points here.
    virtual ~TextEditDialogUser();
    // The entered text, or null when the entry was cancelled.
    virtual void TextEditDone(const std::string* text) = 0;

    // The newest proxy linked here, or null.
    TextEditDialogUserProxy* GetProxy() const { return mProxies.empty() ? nullptr : mProxies.back(); }

private:
    friend class TextEditDialogUserProxy;
    // Usually one; a second entry opened for the same client briefly makes two.
    std::vector<TextEditDialogUserProxy*> mProxies;
};
