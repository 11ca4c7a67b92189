// The one source of each layer's call-check library: the library itself is
// the layer's whole archive, linked with nothing undefined.
