/* A library whose thread-local slot lives in dynamic TLS once it is dlopen'ed, as the GL driver's
   compiler library (libLLVM) does: each thread that touches the slot gets its own block from malloc. */
__thread void* velstrand_kept_block;

void velstrand_keep_block(void* block) { velstrand_kept_block = block; }
