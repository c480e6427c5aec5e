// recipe_sample_log.h: the sample feature's logging category, "zentile.recipe.sample".
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRecipeSample)
