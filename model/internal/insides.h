#pragma once
// The headers of model/internal/ are the model's own: a host reaches the
// model through the headers of model/ alone, so that a change to its
// insides recompiles no host. The model and the tests that hold its insides
// to account (their targets link vestrel_model_internals) may include them.

#if !defined(VESTREL_MODEL_INTERNALS)
#error "model/internal/ holds the model's insides; a host includes the headers of model/ only"
#endif
