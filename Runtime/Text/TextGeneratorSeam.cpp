/*
 * Keeps one process-wide table of function pointers, which the setter overwrites as a whole and
 * the getter returns by reference.
 */
#include "Runtime/Text/TextGeneratorSeam.h"

namespace textgeneratorseam
{
TextGeneratorSeam s_Seam;
}

void SetTextGeneratorSeam(const TextGeneratorSeam& seam)
{
    textgeneratorseam::s_Seam = seam;
}

const TextGeneratorSeam& GetTextGeneratorSeam()
{
    return textgeneratorseam::s_Seam;
}

void FlushTextGeneratorCache()
{
    if (textgeneratorseam::s_Seam.flushGeneratorCache != nullptr)
        textgeneratorseam::s_Seam.flushGeneratorCache();
}
