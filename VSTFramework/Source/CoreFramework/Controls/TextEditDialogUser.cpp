/*
 * Links a client and its proxy both ways. Whichever is destroyed first clears the other's pointer,
 * so a result that arrives after the client is gone is dropped.
 */
#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUser.h"

#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUserProxy.h"

TextEditDialogUser::~TextEditDialogUser() {
    if (mProxy)
        mProxy->mUser = nullptr;
}

TextEditDialogUserProxy::TextEditDialogUserProxy(TextEditDialogUser* user) : mUser(user) {
    if (mUser)
        mUser->mProxy = this;
}

TextEditDialogUserProxy::~TextEditDialogUserProxy() {
    if (mUser)
        mUser->mProxy = nullptr;
}

void TextEditDialogUserProxy::TextEditDone(const std::string* text) {
    if (mUser)
        mUser->TextEditDone(text);
}
