#pragma once
#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUser.h"

// Stands in for a text-entry client; forwards the result while the client lives.
class TextEditDialogUserProxy : public TextEditDialogUser {
public:
    explicit TextEditDialogUserProxy(TextEditDialogUser* user);
    ~TextEditDialogUserProxy() override;
    void TextEditDone(const std::string* text) override;

    TextEditDialogUser* GetUser() const { return mUser; }

private:
    friend class TextEditDialogUser;
    TextEditDialogUser* mUser;
};
