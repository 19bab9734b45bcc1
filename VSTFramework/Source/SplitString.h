#pragma once
#include <string>
#include <vector>

// Cuts text at every character of delimiters (dropping them) into pieces. Empty pieces are kept
// only with keepEmpty; a null or empty text gives no pieces. pieces is emptied first.
void SplitString(const char* text, const char* delimiters, std::vector<std::string>& pieces, bool keepEmpty);
