"""The harness's own failure, told apart from a failed expectation (an AssertionError)."""


class WineTestError(Exception):
    """Something in the harness itself went wrong (not a failed expectation)."""
