"""The demo content, one module per subsystem; tools/make_demo_data.py runs them."""
