/*
 * Finds a character set by comparing the text of ids in turn.
 */
#include "fonts/charsets.h"

#include <cstring>

const CharacterSet *FindCharacterSet(const char *id)
{
    for (const CharacterSet &set : JapaneseCharacterSets())
        if (std::strcmp(set.id, id) == 0)
            return &set;
    return nullptr;
}
