/*
 * Supplies default editor answers: no rectangle, and open reports failure.
 */
#include "Platform/VstSdk/AEffEditor.h"

bool AEffEditor::getRect(ERect** rect) {
    if (rect)
        *rect = nullptr;
    return false;
}

bool AEffEditor::open(void* ptr) {
    // Stored although the result is false, so isOpen then answers true for a non-null window.
    systemWindow = ptr;
    return false;
}
