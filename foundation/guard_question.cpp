/*
 * Turns the list of captions into one question and returns the user's answer.
 */
#include "foundation/guard_question.h"

#include "core/prompts.h"
#include "data/guarded_edit_texts.h"

namespace gw {

bool AskAfterMerge(const QStringList &both)
{
    return AskYesNo(guardtext::BothChangedQuestion(both));
}

} // namespace gw
